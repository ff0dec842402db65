#pragma once
// Registers the animation layer with the engine: the Animation and Animator components (fields and
// bindable methods) and the loader that reads AnimationClip assets from content.
namespace slipway {

// Safe to call more than once.
void RegisterAnimComponents();

}  // namespace slipway
