#pragma once
// ParkingBarLoaded: on a progress-bar widget; each time it is shown it fills the bar quickly and then
// moves the level on to its next task, hiding itself.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::ui {
class Image;
}

namespace slipway::game {

class LevelsController;

class ParkingBarLoaded : public Behaviour {
public:
    // The level controller to advance; taken from the GameController when left empty.
    Ref<LevelsController> _levelController;
    // The image on the first child of the bar's first child, taken when the component is created.
    Ref<ui::Image> fillBar;

    void Awake() override;
    void OnEnable() override;

    static void Reflect(ComponentBuilder<ParkingBarLoaded>& b);

private:
    Routine Fill();
    float FillAmount() const;
    void SetFillAmount(float amount);

    // Stands in for the image's fill when the bar has none, so the task still advances.
    float m_fill = 0.0f;
};

}  // namespace slipway::game
