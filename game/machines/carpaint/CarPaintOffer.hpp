#pragma once
// CarPaintOffer: shows the HUD button that offers the car paint while the truck stands in the paint bay
// during one task, and tidies the palette away when the offer goes. It only watches; it changes
// nothing in the task.
//
// Content: on the paint bay, with a trigger collider around the bay that the truck (a collider on an
// object tagged "Player") drives into. Designer fields:
//   task          the task during which the car paint is offered
//   offerButton   the HUD button ("PAINT TRUCK") whose onClick calls PaintTask1Controller.ActivateTask
//   paintTask     the car-paint mode whose palette and apply button are hidden when the offer goes
// Without a trigger collider on its object the offer stands for the whole task (logged at start).
#include <vector>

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
    void OnTriggerEnter(Component& other) override;
    void OnTriggerExit(Component& other) override;

    // True while a live, active "Player" collider is inside the bay (always true without a bay volume).
    bool VehicleInBay() const;

    static void Reflect(ComponentBuilder<CarPaintOffer>& b);

private:
    void Show(bool on);
    bool m_offered = false;
    bool m_hasBay = false;
    // The colliders inside: a machine switched off inside the bay sends no exit, so each is checked live.
    std::vector<Ref<Component>> m_inside;
};

}  // namespace slipway::game
