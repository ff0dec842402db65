#pragma once
// MultipleCameraAnglesUI: the HUD's camera-angle switcher. Choosing an angle copies the settings of one
// of the current machine's angle objects into the gameplay camera and shows the angle's number.
// The angle list is read from the machine the player controls at the moment of choosing, so a
// machine change switches lists; a task that changes machines calls ResetCamera().
//
// Content: on a HUD object; the GameController holds it as m_multipleCameraAngles. Designer fields:
//   cameraNoText   label showing the chosen angle's number counted from 1 (may be empty)
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class VehicleCameraController;
namespace ui {
class Text;
}
}  // namespace slipway

namespace slipway::game {

class MyVehicleViewConfig;
class VehicleCameraAnglesConfig;

class MultipleCameraAnglesUI : public Behaviour {
public:
    // Index of the chosen angle; -1 before the first choice.
    int currentCameraIndex = -1;
    Ref<ui::Text> cameraNoText;

    // The machine's first angle.
    void ResetCamera();
    // Angle `index` (0-based), wrapping round the machine's list.
    void ChangeCamera(int index);
    // The angle after the chosen one (the HUD's camera button).
    void NextCamera();
    // Copies one angle's settings into the camera controller; nothing for an empty config.
    void ConfigureCamera(MyVehicleViewConfig* viewConfig);

    static void Reflect(ComponentBuilder<MultipleCameraAnglesUI>& b);

private:
    void Advance();
    static VehicleCameraAnglesConfig* CurrentAngles();
    static VehicleCameraController* Camera();
};

}  // namespace slipway::game
