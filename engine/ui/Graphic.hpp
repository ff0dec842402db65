#pragma once
// Graphic: the part of a visible UI element (text, image) that the renderer draws and that presses
// can land on. Not registered by itself; Text and Image carry its fields.
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace slipway::ui {

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Off: presses go through to whatever lies below.
    bool raycastTarget = true;

    void SetColor(Color c) { color = c; }

protected:
    template <typename T>
    static void ReflectGraphic(ComponentBuilder<T>& b) {
        b.template Field<&T::color>("color");
        b.template Field<&T::raycastTarget>("raycastTarget");
    }
};

}  // namespace slipway::ui
