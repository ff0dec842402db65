#pragma once
// ObjectColor: sets the colour of its object's look. It keeps a material of its own, made on first use as
// a copy of the renderer's shared material and handed to the renderer, so recolouring one truck leaves
// every other user of that material file alone.
//
// Content: on an object with a MeshRenderer (the truck's cab). Bindable: OnSetColor, OnGetColor.
#include <memory>

#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Material.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class ColorPicker;

class ObjectColor : public Behaviour {
public:
    // This object's own material; empty until the first colour is set.
    std::shared_ptr<Material> m_material;

    void OnSetColor(Color color);
    // Reports the current colour to the picker on `pickerObject` (its ColorPicker). Does nothing when the
    // object carries no picker.
    void OnGetColor(Object* pickerObject);
    void OnGetColor(ColorPicker& picker);

    // The colour shown now: of m_material, else of the renderer's material, else white.
    Color CurrentColor() const;

    static void Reflect(ComponentBuilder<ObjectColor>& b);
};

}  // namespace slipway::game
