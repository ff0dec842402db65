#include "game/ui/ControlsAppearance.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace slipway::game {

void ControlsAppearance::Reflect(ComponentBuilder<ControlsAppearance>& b) {
    SLIPWAY_FIELD(b, Panels);
    SLIPWAY_METHOD(b, Apply);
}

void ControlsAppearance::OnEnable() {
    m_listener = Preferences::For(GetWorld()).Listen([this](const std::string& key) {
        if (key == pref::kControlSize || key == pref::kControlOpacity) Apply();
    });
    Apply();
}

void ControlsAppearance::OnDisable() {
    Preferences::For(GetWorld()).Unlisten(m_listener);
}

void ControlsAppearance::Apply() {
    const UserPreferences& p = Preferences::For(GetWorld()).Get();
    const float size = float(p.GetFloat(pref::kControlSize));
    const float opacity = float(p.GetFloat(pref::kControlOpacity));
    for (const Ref<Object>& panel : Panels) {
        Object* o = panel.Get();
        if (!o) continue;
        Transform& t = o->transform();
        // Scaling turns about the pivot; the offset keeps the anchored edge where it was instead.
        Vec2 shift(0.0f);
        if (const auto* rt = o->GetComponent<ui::RectTransform>()) {
            const Vec2 keep = rt->anchorMin == rt->anchorMax ? rt->anchorMin : Vec2(0.5f);
            const Vec2 rectSize = rt->sizeDelta;
            shift = -(keep - rt->pivot) * rectSize * (size - 1.0f);
        }
        t.SetLocalScale(Vec3(size, size, 1.0f));
        t.SetLocalPosition(Vec3(shift.x, shift.y, t.localPosition().z));
        auto* group = o->GetComponent<ui::CanvasGroup>();
        if (!group) group = o->AddComponent<ui::CanvasGroup>();
        group->alpha = opacity;
    }
}

}  // namespace slipway::game
