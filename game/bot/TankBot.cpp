#include "game/bot/TankBot.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/vehicles/TrackedVehicleController.hpp"

namespace slipway::game {

namespace {
// Heading error (degrees) that gets full steering, and beyond which the vehicle turns before driving on.
constexpr float kFullSteer = 25.0f;
constexpr float kTurnFirst = 35.0f;
// Throttle on level ground, and on a slope or afloat, where haste makes the vehicle plunge or drift.
constexpr float kCruise = 1.0f;
constexpr float kCareful = 0.6f;

float HeadingOf(const Vec3& v) {
    return std::atan2(v.x, v.z) * math::kRad2Deg;
}
}  // namespace

TankBot::~TankBot() {
    Release();
}

void TankBot::Drive(TrackedVehicleController& vehicle, Object& patch) {
    const Transform& t = vehicle.transform();
    const Vec3 goal = BotAxes::TargetPoint(patch);
    const Vec3 to = goal - t.position();
    const float distance = std::hypot(to.x, to.z);
    float error = HeadingOf(to) - HeadingOf(t.forward());
    error = std::remainder(error, 360.0f);
    const float steer = std::clamp(error / kFullSteer, -1.0f, 1.0f);
    // Level and on the ground: full speed; tilted (the slope) or swimming: carefully.
    const bool level = t.up().y > 0.995f;
    float throttle = (level && vehicle.isGrounded()) ? kCruise : kCareful;
    if (std::abs(error) > kTurnFirst) throttle = 0.0f;
    m_status =
        fmt::format("tank to the patch ({:.1f} {:.1f} {:.1f}), {:.1f} m off, heading error {:.0f}:", goal.x,
                    goal.y, goal.z, distance, error);
    m_axes.Set("Vertical", throttle, m_status);
    m_axes.Set("Horizontal", steer, m_status);
}

void TankBot::Release() {
    m_axes.Release();
}

}  // namespace slipway::game
