#pragma once
// TankMovement: plays a tracked vehicle's track clips from the driving input of each frame: the left
// or right track clip while steering that way, both tracks otherwise, at a speed that follows the input;
// and its engine sound while it is driven, the pitch rising from 0.8 at rest to 1.5 at full speed.
// It moves nothing; the vehicle's own controller drives it.
#include <array>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class Animation;
}

namespace slipway::game {

class TankMovement : public Behaviour {
public:
    static constexpr const char* kLeftRails = "ExcavatorLeftRails";
    static constexpr const char* kRightRails = "ExcavatorRightRails";
    static constexpr const char* kBothRails = "ExcavatorBothRails";

    // The first animation component on the vehicle or below it, taken at start; may be empty.
    Ref<Animation> m_animation;
    // From driving speed to playback speed.
    float animationSpeed = 0.1f;
    // Driving speed factor.
    float speed = 10.0f;
    // This frame's steering and throttle, -1 … 1.
    float horizontal = 0.0f;
    float vertical = 0.0f;

    // Chooses this frame's track clip and sets its speed.
    void PlayRailAnimation();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Engine pitch at rest and at kFullSpeed metres per second.
    static constexpr float kIdlePitch = 0.8f, kTopPitch = 1.5f, kFullSpeed = 6.0f;

    static void Reflect(ComponentBuilder<TankMovement>& b);

private:
    void PlayClip(const char* name, float playbackSpeed);
    void Engine(bool on);

    bool m_engineOn = false;

    std::array<bool, 3> m_missingLogged{};
};

}  // namespace slipway::game
