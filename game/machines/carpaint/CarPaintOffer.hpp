#pragma once
// CarPaintOffer: shows the HUD button that offers the car paint while one task is on, and tidies the
// palette away when that task ends. It only watches the task; it changes nothing in it.
//
// Content: in the paint bay. Designer fields:
//   task          the task during which the car paint is offered
//   offerButton   the HUD button ("PAINT TRUCK") whose onClick calls PaintTask1Controller.ActivateTask
//   paintTask     the car-paint mode whose palette and apply button are hidden when the task ends
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class PaintTask1Controller;

class CarPaintOffer : public Behaviour {
public:
    Ref<Object> task;
    Ref<Object> offerButton;
    Ref<PaintTask1Controller> paintTask;

    void Start() override;
    void Update() override;

    static void Reflect(ComponentBuilder<CarPaintOffer>& b);

private:
    void Show(bool on);
    bool m_offered = false;
};

}  // namespace slipway::game
