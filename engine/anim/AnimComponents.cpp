/*
 * Makes both animation players known to the component registry by type name and installs the
 * loader for their clips.
 */
#include "engine/anim/AnimComponents.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace slipway {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animation>("Animation");
    ComponentRegistry::Register<Animator>("Animator");
    AnimationClip::RegisterLoader();
}

}  // namespace slipway
