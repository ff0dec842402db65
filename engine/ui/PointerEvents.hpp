#pragma once
// PointerEvents: content events for a press on this object: down, up (wherever it is released) and
// click (released over it). Used for hold-to-act controls such as an accelerator pedal; it does not
// look at interactable flags.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Event.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace slipway::ui {

class PointerEvents : public PointerHandler {
public:
    Event onPointerDown;
    Event onPointerUp;
    Event onPointerClick;

    static void Reflect(ComponentBuilder<PointerEvents>& b);
    void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
    void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
    void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
};

}  // namespace slipway::ui
