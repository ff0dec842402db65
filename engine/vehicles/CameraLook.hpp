#pragma once
// CameraLook: the player's feel of the orbit camera in one world: how fast a drag, stick or wheel turns
// it and whether either direction is flipped. The app sets it from the preferences; the vehicle camera
// reads it each frame, so a change applies at once.
#include "engine/core/World.hpp"

namespace slipway {

class CameraLook : public WorldSystem {
public:
    static CameraLook& For(World& world) {
        if (auto* c = world.GetSystem<CameraLook>()) return *c;
        return world.AddSystem<CameraLook>();
    }
    float sensitivity = 1.0f;  // factor on the orbit's turning speeds
    bool invertX = false;
    bool invertY = false;
};

}  // namespace slipway
