#include "game/levels/ObjectiveManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/services/AdService.hpp"
#include "game/flow/SceneController.hpp"
#include "game/flow/ScreenRequests.hpp"

namespace slipway::game {

void ObjectiveManager::OnEnable() {
    Ads::ShowInterstitial();
}

void ObjectiveManager::Start() {
    SceneController* sc = SceneController::instance.Get();
    if (!sc)
        Log::Error("ObjectiveManager on '{}': no SceneController in the scene; showing level 1",
                   gameObject().name());
    if (sc && sc->modeNumber != 0) {
        ok();
        return;
    }
    // Levels count from 1 and panels from 0, so level 3 activates child 2; without a
    // SceneController the fallback level 1 gives child 0.
    if (Object* parent = ObjectivesParent.Get())
        LockObjects(parent, (sc ? sc->currentLevel : 1) - 1);
    else
        Log::Error("ObjectiveManager on '{}': ObjectivesParent is not set; no objective is shown",
                   gameObject().name());
}

void ObjectiveManager::ok() {
    if (shouldActivateLoadingScreenOnOk) {
        if (ScreenRequests* dm = ScreenRequests::instance.Get())
            dm->ActivateScreen(ScreenName::Loading, 0);
        else
            Log::Error("ObjectiveManager on '{}': no DialogManager; the loading screen cannot be shown",
                       gameObject().name());
        return;
    }
    if (!gameObject().SendMessage("ResumeButtonClick"))
        Log::Error("ObjectiveManager on '{}': no common screen actions (ResumeButtonClick) on this object",
                   gameObject().name());
}

void ObjectiveManager::LockObjects(Object* objectUI, int levelNo) {
    if (!objectUI) return;
    objectUI->SetActive(true);
    // A levelNo that matches no child, such as -1 from level 0, leaves all the panels hidden.
    for (size_t i = 0; i < objectUI->childCount(); ++i) objectUI->GetChild(i)->SetActive(int(i) == levelNo);
}

void ObjectiveManager::Reflect(ComponentBuilder<ObjectiveManager>& b) {
    SLIPWAY_FIELD(b, ObjectivesParent);
    SLIPWAY_FIELD(b, shouldActivateLoadingScreenOnOk);
    SLIPWAY_METHOD(b, ok);
}

}  // namespace slipway::game
