/*
 * Keeps a steering chooser's highlights and control groups in step with the mode stored in the
 * SceneController. Enabling the chooser starts a routine that reads the stored mode and sends it
 * through SetSteeringMode, the same path a button press takes.
 */
#include "game/controls/SteeringOptions.hpp"

#include "engine/core/Object.hpp"
#include "game/flow/SceneController.hpp"

namespace slipway::game {

namespace {

// An index that matches no child hides them all; with three children, 1 leaves just the middle one
// active.
void ShowOnly(Object* parent, int index) {
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(int(i) == index);
}

}  // namespace

void SteeringOptions::OnEnable() {
    StartRoutine(ShowCurrentMode());
}

// Waits frame by frame because the chooser can be enabled before a SceneController has woken.
Routine SteeringOptions::ShowCurrentMode() {
    while (!SceneController::instance) co_await NextFrame{};
    SetSteeringMode(SceneController::instance->CurrentSteeringMode);
}

void SteeringOptions::SetSteeringMode(int _steeringMode) {
    if (SceneController* scene = SceneController::instance.Get()) scene->CurrentSteeringMode = _steeringMode;
    ShowOnly(SteeringOptionsSelectedParent.Get(), _steeringMode);
    ShowOnly(GP_SteeringModeParent.Get(), _steeringMode);
}

void SteeringOptions::Reflect(ComponentBuilder<SteeringOptions>& b) {
    SLIPWAY_FIELD(b, SteeringOptionsSelectedParent);
    SLIPWAY_FIELD(b, GP_SteeringModeParent);
    SLIPWAY_METHOD(b, SetSteeringMode);
}

}  // namespace slipway::game
