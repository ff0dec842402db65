#pragma once
// ObjectiveManager: the objective screen of the briefing and of play: shows the current level's
// objective and, on confirmation, opens the loading screen or returns to the game.
//
// Content: on the objective screen, together with the common screen actions (which receive
// "ResumeButtonClick"). Designer fields:
//   ObjectivesParent                 its children are the objective panels, one per level in order
//   shouldActivateLoadingScreenOnOk  confirmation opens the loading screen (briefing scene)
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class ObjectiveManager : public Behaviour {
public:
    Ref<Object> ObjectivesParent;
    bool shouldActivateLoadingScreenOnOk = false;

    void OnEnable() override;
    void Start() override;

    // The confirm button.
    void ok();
    // Shows objectUI with only its child levelNo active.
    void LockObjects(Object* objectUI, int levelNo);

    static void Reflect(ComponentBuilder<ObjectiveManager>& b);
};

}  // namespace slipway::game
