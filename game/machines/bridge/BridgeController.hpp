#pragma once
// BridgeController: shows the yard's bridge as far as it is built in the current level. On its first
// frame it takes the level from the SceneController and applies that level's entry: which of the four
// parts stand, and the road deck's surface (bare cement, the finished road, or left as the scene has it).
//
// Content: anywhere in the gameplay scene. Designer fields:
//   cementMaterial  the deck's material while it is bare cement (a material file)
//   roadMaterial    the deck's material once the road is laid (a material file)
//   bridge          the pillar, the road deck (with a MeshRenderer) and the right and left slabs
//   bridgeConfig    one entry per level: entry k-1 is level k
// A level without an entry leaves the bridge as the scene has it (and says so in the log).
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/machines/bridge/Bridge.hpp"
#include "game/machines/bridge/BridgeConfig.hpp"

namespace slipway {
class Material;
}

namespace slipway::game {

class BridgeController : public Behaviour {
public:
    Asset<Material> cementMaterial;
    Asset<Material> roadMaterial;
    Bridge bridge;
    std::vector<BridgeConfig> bridgeConfig;
    // The entry in use: the level number less one.
    int currentLevel = 0;

    void Start() override;

    // Replaces the current level's entry with `_bridgeConfig` and shows it at once.
    void SetBridge(BridgeConfig _bridgeConfig);
    // Applies the current level's entry to the scene.
    void BuildBridge();

    static void Reflect(ComponentBuilder<BridgeController>& b);

private:
    bool HasEntry() const;
    void SetDeckMaterial(const Asset<Material>& material, const char* field);
};

}  // namespace slipway::game
