/*
 * Polls for the machine in use: on enabling and on each update it follows the GameController to
 * its player controller and on to the machine, then hands that machine's wheeled controller to the
 * input component beside it. A missing link anywhere on that path leaves the target untouched.
 */
#include "game/controls/DrivingControlsTarget.hpp"

#include "engine/core/Object.hpp"
#include "engine/vehicles/VehicleStandardInput.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/PlayerController.hpp"

namespace slipway::game {

void DrivingControlsTarget::Reflect(ComponentBuilder<DrivingControlsTarget>&) {}

void DrivingControlsTarget::OnEnable() {
    Retarget();
}

void DrivingControlsTarget::Update() {
    Retarget();
}

void DrivingControlsTarget::Retarget() {
    GameController* gc = GameController::instance.Get();
    PlayerController* pc = gc ? gc->m_playerController.Get() : nullptr;
    Object* machine = pc ? pc->m_player() : nullptr;
    auto* vehicle = machine ? machine->GetComponent<WheeledVehicleController>() : nullptr;
    // A machine without wheels keeps the last target: the controls are hidden while it is in use.
    if (!vehicle) return;
    // Writes only when the target differs, so frames without a machine change cost just a
    // comparison.
    if (auto* input = gameObject().GetComponent<VehicleStandardInput>();
        input && input->target.Get() != vehicle)
        input->target = vehicle;
}

}  // namespace slipway::game
