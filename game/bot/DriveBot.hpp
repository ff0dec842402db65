#pragma once
// DriveBot: drives a wheeled vehicle to a parking patch through the axes a player's keys and on-screen
// wheel write ("Horizontal", "Vertical"): it steers towards the patch's centre and eases off as it
// gets near, so the vehicle rolls in rather than overshooting.
#include <string>

#include "game/bot/BotAxes.hpp"

namespace slipway {
class Object;
class WheeledVehicleController;
}  // namespace slipway

namespace slipway::game {

class DriveBot {
public:
    DriveBot() = default;
    ~DriveBot();
    DriveBot(const DriveBot&) = delete;
    DriveBot& operator=(const DriveBot&) = delete;

    // This frame's steering and throttle towards the patch.
    void Step(const WheeledVehicleController& vehicle, const Object& patch);
    // Both axes back to rest.
    void Release();
    const std::string& Status() const { return m_status; }

private:
    BotAxes m_axes;
    std::string m_status;
};

}  // namespace slipway::game
