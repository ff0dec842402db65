#include "game/bot/DriveBot.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Object.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"

namespace slipway::game {

namespace {
constexpr const char* kSteer = "Horizontal";
constexpr const char* kThrottle = "Vertical";
// Speeds to hold, m/s: cruising, and the crawl it slows to on the last metres.
constexpr float kCruise = 7.0f;
constexpr float kCrawl = 2.5f;
}  // namespace

DriveBot::~DriveBot() {
    Release();
}

void DriveBot::Step(const WheeledVehicleController& vehicle, const Object& patch) {
    const Transform& car = vehicle.transform();
    const Vec3 goal = BotAxes::TargetPoint(patch);
    const Vec3 local = car.InverseTransformDirection(goal - car.position());
    const float distance = std::hypot(local.x, local.z);
    // Heading error, positive when the patch lies to the right.
    const float error = std::atan2(local.x, local.z) * math::kRad2Deg;
    const float reach = vehicle.maxSteerAngle > 0.0f ? vehicle.maxSteerAngle : 30.0f;
    const float steer = std::clamp(1.5f * error / reach, -1.0f, 1.0f);
    // Slow down near the patch and while turning hard.
    float wanted = std::clamp(distance * 0.6f, kCrawl, kCruise);
    if (std::abs(error) > 45.0f) wanted = kCrawl;
    const float speed = vehicle.ForwardSpeed();
    const float throttle = std::clamp(0.5f * (wanted - speed), -1.0f, 1.0f);
    m_status =
        fmt::format("driving to ({:.1f} {:.1f}), {:.1f} m off, heading error {:.0f}°, speed {:.1f}:", goal.x,
                    goal.z, distance, error, speed);
    m_axes.Set(kSteer, steer, m_status);
    m_axes.Set(kThrottle, throttle, m_status);
}

void DriveBot::Release() {
    m_axes.Release();
}

}  // namespace slipway::game
