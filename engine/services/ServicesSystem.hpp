#pragma once
// ServicesSystem: runs the service answers posted to the main thread, early in each frame, and keeps
// the desktop ad stand-in's cards on screen while its ads play.
#include "engine/core/World.hpp"
#include "engine/services/DesktopAdCards.hpp"

namespace slipway {

class ServicesSystem : public WorldSystem {
public:
    ServicesSystem() { order = -900; }
    static ServicesSystem& For(World& world);
    void BeginFrame() override;

    const DesktopAdCards& AdCards() const { return m_cards; }

private:
    DesktopAdCards m_cards;
};

}  // namespace slipway
