#include "game/machines/carpaint/CarPaintOffer.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"
#include "game/machines/carpaint/PaintTask1Controller.hpp"

namespace slipway::game {

void CarPaintOffer::Reflect(ComponentBuilder<CarPaintOffer>& b) {
    SLIPWAY_FIELD(b, task);
    SLIPWAY_FIELD(b, offerButton);
    SLIPWAY_FIELD(b, paintTask);
}

void CarPaintOffer::Start() {
    m_hasBay = false;
    std::vector<Collider*> colliders;
    GetObject().GetComponents<Collider>(colliders);
    for (const Collider* c : colliders) m_hasBay = m_hasBay || c->isTrigger;
    if (!m_hasBay)
        Log::Error(
            "CarPaintOffer on '{}': no trigger collider around the bay; the car paint is offered for the "
            "whole task wherever the truck stands",
            GetObject().name());
    m_offered = true;  // so that the first check hides whatever the scene left shown
    Show(false);
    Update();
}

bool CarPaintOffer::VehicleInBay() const {
    if (!m_hasBay) return true;
    return std::any_of(m_inside.begin(), m_inside.end(), [](const Ref<Component>& c) {
        const Component* live = c.Get();
        return live && live->GetObject().activeInHierarchy();
    });
}

void CarPaintOffer::Update() {
    const Object* t = task.Get();
    const bool on = t && t->activeInHierarchy() && VehicleInBay();
    if (on != m_offered) Show(on);
}

void CarPaintOffer::OnTriggerEnter(Component& other) {
    if (!other.GetObject().CompareTag("Player")) return;
    const Ref<Component> entered(&other);
    if (std::find(m_inside.begin(), m_inside.end(), entered) == m_inside.end()) m_inside.push_back(entered);
}

void CarPaintOffer::OnTriggerExit(Component& other) {
    const Ref<Component> left(&other);
    // Dead entries go too, so the list stays as short as what is really inside.
    m_inside.erase(std::remove_if(m_inside.begin(), m_inside.end(),
                                  [&](const Ref<Component>& c) { return c == left || !c.Get(); }),
                   m_inside.end());
}

void CarPaintOffer::Show(bool on) {
    m_offered = on;
    if (Object* b = offerButton.Get()) b->SetActive(on);
    if (on) return;
    if (PaintTask1Controller* p = paintTask.Get()) {
        p->PaintPaletDEActivate();
        if (Object* apply = p->CarPaintButton.Get()) apply->SetActive(false);
    }
}

}  // namespace slipway::game
