#pragma once
// Animator: the simple state animator. It plays its one clip while the component is enabled and its
// object active, and holds the pose where it is while disabled; enabling it again carries on.
// The clip's wrap mode applies, except that a Once clip holds its last pose instead of stopping.
#include <optional>

#include "engine/anim/AnimatedComponent.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/AnimationState.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace slipway {

class Animator : public AnimatedComponent {
public:
    Asset<AnimationClip> clip;
    float speed = 1;  // negative plays backwards, 0 holds still

    static void Reflect(ComponentBuilder<Animator>& b);

    // Play head of the clip in seconds (0 before the first step).
    float time() const { return m_state ? m_state->time() : 0.0f; }
    void SetTime(float time);
    // Applies the pose at the current time now, without advancing.
    void Sample();

    void OnEnable() override;
    void OnDisable() override;

protected:
    void AdvanceAnimation(float deltaTime) override;

private:
    // Starts over when `clip` was changed since the last step.
    bool EnsureState();

    std::optional<AnimationState> m_state;
};

}  // namespace slipway
