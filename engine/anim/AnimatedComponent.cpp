/*
 * Joining and leaving check the slot first, so repeated calls do nothing; destruction also leaves,
 * so no dangling pointer gets stepped.
 */
#include "engine/anim/AnimatedComponent.hpp"

#include "engine/anim/AnimSystem.hpp"

namespace slipway {

AnimatedComponent::~AnimatedComponent() {
    LeaveAnimSystem();
}

void AnimatedComponent::JoinAnimSystem() {
    if (!InAnimSystem()) AnimSystem::For(GetWorld()).Add(*this);
}

void AnimatedComponent::LeaveAnimSystem() {
    if (InAnimSystem() && m_animSystem) m_animSystem->Remove(*this);
}

}  // namespace slipway
