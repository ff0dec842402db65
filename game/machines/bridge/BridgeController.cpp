#include "game/machines/bridge/BridgeController.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "game/flow/SceneController.hpp"

namespace slipway::game {

namespace {

// An unset part is logged and skipped rather than ending the build, so the remaining parts still
// get their state. The field name is passed in only for that message.
void ShowPart(const Object& owner, const Ref<Object>& part, const char* field, bool shown) {
    if (Object* o = part.Get()) {
        o->SetActive(shown);
        return;
    }
    Log::Error("BridgeController on '{}': bridge.{} is not set; that part is neither shown nor hidden",
               owner.name(), field);
}

}  // namespace

void BridgeController::Reflect(ComponentBuilder<BridgeController>& b) {
    SLIPWAY_FIELD(b, cementMaterial);
    SLIPWAY_FIELD(b, roadMaterial);
    SLIPWAY_FIELD(b, bridge);
    SLIPWAY_FIELD(b, bridgeConfig);
    SLIPWAY_FIELD(b, currentLevel);
    SLIPWAY_METHOD(b, BuildBridge);
}

void BridgeController::Start() {
    SceneController* scene = SceneController::instance.Get();
    if (!scene) {
        Log::Error(
            "BridgeController on '{}': no SceneController to say the level; the bridge stays as the scene "
            "has it",
            gameObject().name());
        return;
    }
    // Levels count from 1 and entries from 0: level 3 uses bridgeConfig[2]. The error messages add
    // the 1 back to report the level number.
    currentLevel = scene->currentLevel - 1;
    if (!HasEntry()) {
        Log::Error(
            "BridgeController on '{}': bridgeConfig has {} entries, none for level {}; the bridge stays "
            "as the scene has it",
            gameObject().name(), bridgeConfig.size(), currentLevel + 1);
        return;
    }
    SetBridge(bridgeConfig[size_t(currentLevel)]);
}

bool BridgeController::HasEntry() const {
    // With three entries, indices 0 to 2 pass and 3 fails. A scene level of 0 gives -1, which the
    // sign test rejects before the cast to an unsigned type.
    return currentLevel >= 0 && size_t(currentLevel) < bridgeConfig.size();
}

// The parameter is a copy, so Start can pass the very element that is assigned below. The entry is
// overwritten in memory, and later BuildBridge calls therefore show the new one.
void BridgeController::SetBridge(BridgeConfig _bridgeConfig) {
    if (!HasEntry()) {
        Log::Error(
            "BridgeController on '{}': bridgeConfig has {} entries, none for level {}; the new entry "
            "is not kept and the bridge is left as it is",
            gameObject().name(), bridgeConfig.size(), currentLevel + 1);
        return;
    }
    bridgeConfig[size_t(currentLevel)] = _bridgeConfig;
    BuildBridge();
}

void BridgeController::BuildBridge() {
    if (!HasEntry()) {
        Log::Error(
            "BridgeController on '{}': bridgeConfig has {} entries, none for level {}; the bridge stays "
            "as it is",
            gameObject().name(), bridgeConfig.size(), currentLevel + 1);
        return;
    }
    const BridgeConfig& e = bridgeConfig[size_t(currentLevel)];
    ShowPart(gameObject(), bridge.Pillar, "Pillar", e.hasPillar);
    ShowPart(gameObject(), bridge.Road, "Road", e.hasRoad);
    ShowPart(gameObject(), bridge.RightSlab, "RightSlab", e.hasRightSlab);
    ShowPart(gameObject(), bridge.LeftSlab, "LeftSlab", e.hasLeftSlab);

    switch (e.m_RoadTextureType) {
        case RoadTextureType::Road:
            FixedLog::Info("Road");
            SetDeckMaterial(roadMaterial, "roadMaterial");
            break;
        case RoadTextureType::none:
            FixedLog::Info("None");
            SetDeckMaterial(cementMaterial, "cementMaterial");
            break;
        case RoadTextureType::Asphalt:
            break;
    }
}

// Set whether the deck stands or not, so that it shows the right surface whenever it is shown.
void BridgeController::SetDeckMaterial(const Asset<Material>& material, const char* field) {
    Object* road = bridge.Road.Get();
    auto* renderer = road ? road->GetComponent<render::MeshRenderer>() : nullptr;
    if (!renderer) {
        Log::Error("BridgeController on '{}': bridge.Road {}; the deck's surface is not changed",
                   gameObject().name(),
                   road ? "'" + road->name() + "' has no MeshRenderer" : std::string("is not set"));
        return;
    }
    if (!material) {
        Log::Error("BridgeController on '{}': {} is not set; the deck keeps its material",
                   gameObject().name(), field);
        return;
    }
    // A renderer with an empty material list gets one slot first, so that index 0 exists for the
    // assignment. On a renderer with several slots only the first is replaced.
    if (renderer->materials.empty()) renderer->materials.resize(1);
    renderer->SetSharedMaterial(0, material.value);
}

}  // namespace slipway::game
