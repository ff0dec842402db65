#pragma once
// Selectable: the shared part of buttons, sliders and toggles: whether the control responds, and the
// state and tint the renderer shows it in (normal, hovered, pressed, disabled).
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/PointerHandler.hpp"

namespace slipway::ui {

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    static void Reflect(TypeBuilder<ColorBlock>& b);
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public PointerHandler {
public:
    bool interactable = true;
    // Off: keyboard and gamepad navigation passes it by (a card of a carousel that its arrows drive).
    bool navigable = true;
    // Tints the renderer multiplies into the graphics on this object for each state.
    ColorBlock colors;

    void SetInteractable(bool on) { interactable = on; }
    // Own flag on, enabled, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    // A pointer that went down on this control is still down and over it.
    bool IsPressed() const;
    // Some pointer (a held one, or the mouse) is over it.
    bool IsHovered() const;
    SelectionState CurrentState() const;
    Color CurrentTint() const;

protected:
    template <typename T>
    static void ReflectSelectable(ComponentBuilder<T>& b) {
        b.template Field<&T::interactable>("interactable");
        b.template Field<&T::colors>("colors");
        b.template Field<&T::navigable>("navigable");
        b.template Method<&T::SetInteractable>("SetInteractable");
    }
};

}  // namespace slipway::ui
