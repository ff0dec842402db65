#pragma once
// PaintBot: plays a painting task as a player would: it works the paint crane's controls (virtual axes)
// to bring the spray nozzle in front of the task's paint surface, switches the spray on with the HUD's
// spray button and sweeps the nozzle over the surface until the task ends.
#include <string>

#include "engine/core/MathUtil.hpp"
#include "game/bot/BotAxes.hpp"

namespace slipway {
class Object;
class World;
}  // namespace slipway

namespace slipway::game {

class CraneOperator;
class TexturePainter;

class PaintBot {
public:
    explicit PaintBot(World& world) : m_world(world) {}
    ~PaintBot() { Release(); }
    PaintBot(const PaintBot&) = delete;
    PaintBot& operator=(const PaintBot&) = delete;

    // This frame's inputs for the task in progress; `status` gets what it saw and did.
    void Step(Object& task, CraneOperator& op, TexturePainter& painter, std::string& status);
    // Every axis it wrote back to rest.
    void Release();

    // Distance from the surface at which the nozzle is held (the spray reaches 3 units).
    static constexpr float kStandOff = 1.6f;

private:
    void SetAxis(const std::string& name, float value, std::string& status);
    bool PressSpray();

    World& m_world;
    BotAxes m_axes;
    long long m_frames = 0;
    int m_sprayWait = 0;
};

}  // namespace slipway::game
