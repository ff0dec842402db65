#pragma once
// RenderContributor: something that adds its own items to the frame's queue while the queue is built,
// for drawings that are not one component's mesh or sprite (cues laid on the ground each frame).
namespace slipway {

class RenderQueue;

class RenderContributor {
public:
    virtual ~RenderContributor() = default;
    // Called once per drawn frame from RenderSystem::BuildQueue; must not change the scene.
    virtual void Contribute(RenderQueue& queue) const = 0;
};

}  // namespace slipway
