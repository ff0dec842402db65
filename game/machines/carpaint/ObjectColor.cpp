#include "game/machines/carpaint/ObjectColor.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "game/machines/carpaint/ColorPicker.hpp"

namespace slipway::game {

namespace {
Color ToColor(const glm::vec4& v) {
    return {v.r, v.g, v.b, v.a};
}
}  // namespace

void ObjectColor::Reflect(ComponentBuilder<ObjectColor>& b) {
    SLIPWAY_METHOD(b, OnSetColor);
    // The cast picks the Object* overload, since the bare name would be ambiguous between the two.
    b.Method<static_cast<void (ObjectColor::*)(Object*)>(&ObjectColor::OnGetColor)>("OnGetColor");
}

void ObjectColor::OnSetColor(Color color) {
    FixedLog::Info("color");
    if (!m_material) {
        auto* renderer = gameObject().GetComponent<render::MeshRenderer>();
        if (!renderer) {
            Log::Error("ObjectColor on '{}': no MeshRenderer to colour", gameObject().name());
            return;
        }
        const Material* shared = renderer->SharedMaterial(0);
        m_material = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        renderer->SetSharedMaterial(0, m_material);
    }
    m_material->color = {color.r, color.g, color.b, color.a};
}

Color ObjectColor::CurrentColor() const {
    if (m_material) return ToColor(m_material->color);
    if (auto* renderer = gameObject().GetComponent<render::MeshRenderer>())
        if (const Material* shared = renderer->SharedMaterial(0)) return ToColor(shared->color);
    return Color{};
}

void ObjectColor::OnGetColor(Object* pickerObject) {
    if (!pickerObject) return;
    if (ColorPicker* picker = pickerObject->GetComponent<ColorPicker>()) OnGetColor(*picker);
}

void ObjectColor::OnGetColor(ColorPicker& picker) {
    picker.NotifyColor(CurrentColor());
}

}  // namespace slipway::game
