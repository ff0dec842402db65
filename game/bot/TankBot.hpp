#pragma once
// TankBot: drives a tracked vehicle to a parking patch through the inputs a player has, the virtual axes
// "Vertical" and "Horizontal": it turns towards the patch, drives on when it faces it, and takes the
// slope into the water gently so the vehicle floats off rather than plunging in.
#include <string>

#include "game/bot/BotAxes.hpp"

namespace slipway {
class Object;
class TrackedVehicleController;
}  // namespace slipway

namespace slipway::game {

class TankBot {
public:
    ~TankBot();
    // This frame's inputs towards `patch` (its collider's centre).
    void Drive(TrackedVehicleController& vehicle, Object& patch);
    // Both axes back to rest.
    void Release();
    const std::string& Status() const { return m_status; }

private:
    BotAxes m_axes;
    std::string m_status;
};

}  // namespace slipway::game
