#pragma once
// TankMovement: plays a tracked vehicle's track clips from the driving input of each frame: the left
// or right track clip while steering that way, both tracks otherwise, at a speed that follows the input.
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

    static void Reflect(ComponentBuilder<TankMovement>& b);

private:
    void PlayClip(const char* name, float playbackSpeed);

    std::array<bool, 3> m_missingLogged{};
};

}  // namespace slipway::game
