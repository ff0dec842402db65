/*
 * Polls the task's active state each frame and calls Show only when it differs from m_offered, so
 * the button and palette are touched on changes alone. An unset task counts as not active.
 */
#include "game/machines/carpaint/CarPaintOffer.hpp"

#include "engine/core/Object.hpp"
#include "game/machines/carpaint/PaintTask1Controller.hpp"

namespace slipway::game {

void CarPaintOffer::Reflect(ComponentBuilder<CarPaintOffer>& b) {
    SLIPWAY_FIELD(b, task);
    SLIPWAY_FIELD(b, offerButton);
    SLIPWAY_FIELD(b, paintTask);
}

void CarPaintOffer::Start() {
    m_offered = true;  // so that the first check hides whatever the scene left shown
    Show(false);
    // Checks at once, so a task already active at start gets its button without waiting a frame.
    Update();
}

void CarPaintOffer::Update() {
    const Object* t = task.Get();
    const bool on = t && t->activeInHierarchy();
    if (on != m_offered) Show(on);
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
