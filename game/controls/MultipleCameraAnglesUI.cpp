/*
 * Turns a choice of camera angle into settings on the gameplay camera. The public choices only
 * place currentCameraIndex one short of the wanted angle; Advance then steps it, wraps it, looks
 * up the angle's config, has it copied into the camera and updates the label. The machine and the
 * camera are looked up afresh for each choice, so no pointer to either is kept between calls.
 */
#include "game/controls/MultipleCameraAnglesUI.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"
#include "engine/vehicles/VehicleCameraController.hpp"
#include "game/controls/MyVehicleViewConfig.hpp"
#include "game/controls/VehicleCameraAnglesConfig.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/PlayerController.hpp"

namespace slipway::game {

void MultipleCameraAnglesUI::Reflect(ComponentBuilder<MultipleCameraAnglesUI>& b) {
    SLIPWAY_FIELD(b, cameraNoText);
    SLIPWAY_METHOD(b, ResetCamera);
    SLIPWAY_METHOD(b, ChangeCamera);
    SLIPWAY_METHOD(b, NextCamera);
}

VehicleCameraAnglesConfig* MultipleCameraAnglesUI::CurrentAngles() {
    GameController* gc = GameController::instance.Get();
    PlayerController* pc = gc ? gc->m_playerController.Get() : nullptr;
    Object* vehicle = pc ? pc->m_player() : nullptr;
    return vehicle ? vehicle->GetComponentInChildren<VehicleCameraAnglesConfig>(true) : nullptr;
}

VehicleCameraController* MultipleCameraAnglesUI::Camera() {
    GameController* gc = GameController::instance.Get();
    // The cast gives null for another kind of camera controller, which ConfigureCamera reports
    // like a missing one.
    return gc ? dynamic_cast<VehicleCameraController*>(gc->cameraController.Get()) : nullptr;
}

void MultipleCameraAnglesUI::ResetCamera() {
    // Advance adds one, so -1 leads to angle 0.
    currentCameraIndex = -1;
    Advance();
}

void MultipleCameraAnglesUI::ChangeCamera(int index) {
    currentCameraIndex = index - 1;
    Advance();
}

void MultipleCameraAnglesUI::NextCamera() {
    // With three angles and index 2, this asks for 3; ChangeCamera stores 2 and Advance wraps 3 to
    // 0.
    ChangeCamera(currentCameraIndex + 1);
}

void MultipleCameraAnglesUI::Advance() {
    VehicleCameraAnglesConfig* angles = CurrentAngles();
    // The empty check also keeps the remainder below from dividing by zero.
    if (!angles || angles->m_cameraAngles.empty()) return;
    // Signed on purpose of the arithmetic below: with a count of 3, ChangeCamera(-1) stores -2,
    // the step gives -1, and adding 3 makes it 2, the last angle.
    const int count = int(angles->m_cameraAngles.size());
    // A negative index (ChangeCamera with a negative number) still lands inside the list.
    currentCameraIndex = ((currentCameraIndex + 1) % count + count) % count;
    Object* angle = angles->m_cameraAngles[size_t(currentCameraIndex)].Get();
    MyVehicleViewConfig* config = angle ? angle->GetComponent<MyVehicleViewConfig>() : nullptr;
    // The index and label still move on, so the next press can step past an angle without a
    // config.
    if (!config)
        Log::Error(
            "MultipleCameraAnglesUI: camera angle {} of '{}' has no MyVehicleViewConfig; the camera stays",
            currentCameraIndex + 1, angles->gameObject().name());
    ConfigureCamera(config);
    if (ui::Text* label = cameraNoText.Get()) label->SetText(std::to_string(currentCameraIndex + 1));
}

void MultipleCameraAnglesUI::ConfigureCamera(MyVehicleViewConfig* viewConfig) {
    if (!viewConfig) return;
    VehicleCameraController* camera = Camera();
    if (!camera) {
        Log::Error(
            "MultipleCameraAnglesUI: the GameController has no VehicleCameraController as its "
            "cameraController; the camera angle is not applied");
        return;
    }
    // An angle without a look-at point is itself what the camera looks at.
    Object* look = viewConfig->lookAtPoint ? viewConfig->lookAtPoint.Get() : &viewConfig->gameObject();
    camera->target = look;
    camera->fixedModeTarget = look;
    camera->mode = viewConfig->mode;
    camera->smoothFollow.viewHeightRatio = viewConfig->viewHeightRatio;
    camera->smoothFollow.distance = viewConfig->smoothFollowDistance;
    // Choosing an angle again puts the orbit back to its starting angles and distance.
    camera->orbit.horizontal = viewConfig->startOrbitX;
    camera->orbit.vertical = viewConfig->startOrbitY;
    camera->orbit.distance = viewConfig->distance;
    camera->orbit.minDistance = viewConfig->minDistance;
    camera->orbit.maxDistance = viewConfig->maxDistance;
    camera->orbit.minVerticalAngle = viewConfig->minVerticalAngle;
    camera->orbit.maxVerticalAngle = viewConfig->maxVerticalAngle;
}

}  // namespace slipway::game
