/*
 * Runs one clip through an AnimationState. SetTime, Sample and AdvanceAnimation first call
 * EnsureState, which creates or replaces the state to match `clip`; enabling and disabling only
 * join and leave the animation system, so the head survives.
 */
#include "engine/anim/Animator.hpp"

#include "engine/core/Object.hpp"

namespace slipway {

void Animator::Reflect(ComponentBuilder<Animator>& b) {
    SLIPWAY_FIELD(b, clip);
    SLIPWAY_FIELD(b, speed);
    // Lets content switch it from a button or an animation event.
    b.Method<&Animator::SetEnabled>("SetEnabled");
}

bool Animator::EnsureState() {
    if (!clip) {
        m_state.reset();
        return false;
    }
    // A new clip gets a new head and binding; with negative speed, a non-repeating clip starts at
    // its length.
    if (!m_state || m_state->clipPtr() != clip.value) {
        m_state.emplace(clip.value);
        m_state->Start(speed < 0);
    }
    return true;
}

void Animator::SetTime(float time) {
    if (EnsureState()) m_state->SetTime(time);
}

void Animator::Sample() {
    if (EnsureState()) m_state->Sample(GetObject());
}

void Animator::OnEnable() {
    JoinAnimSystem();
}
void Animator::OnDisable() {
    LeaveAnimSystem();
}

void Animator::AdvanceAnimation(float deltaTime) {
    if (!EnsureState()) return;
    // Lets Advance notice when an event callback destroys this component.
    const Ref<Component> self(this);
    m_state->Advance(deltaTime * speed, GetObject(), self, /*holdAtEnd=*/true);
}

}  // namespace slipway
