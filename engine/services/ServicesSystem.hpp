#pragma once
// ServicesSystem: runs the service answers posted to the main thread, early in each frame.
#include "engine/core/World.hpp"

namespace slipway {

class ServicesSystem : public WorldSystem {
public:
    ServicesSystem() { order = -900; }
    static ServicesSystem& For(World& world);
    void BeginFrame() override;
};

}  // namespace slipway
