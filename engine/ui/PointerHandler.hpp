#pragma once
// PointerHandler: the base of every UI component that reacts to presses (buttons, sliders, pointer
// events, on-screen controls). The EventSystem sends a press to the nearest object, from the one hit
// upwards, that has an enabled handler, and every enabled handler on that object hears it.
#include "engine/core/Component.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace slipway::ui {

// Event order for one pointer: Down on the handler under it; Drag for each move while it is held
// (wherever it is); Up on the same handler when it is released; then Click if it was released over
// that same handler. A handler whose object is deactivated while pressed hears nothing more of that
// press: reset in OnDisable.
class PointerHandler : public Component {
public:
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
};

}  // namespace slipway::ui
