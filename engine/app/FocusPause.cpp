#include "engine/app/FocusPause.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"

namespace slipway {
namespace {
bool CallsPause(const ui::Button& button, const ComponentType& type) {
    for (const EventCall& call : button.onClick.calls) {
        if (call.component != FocusPause::kComponent || call.method != FocusPause::kMethod) continue;
        const Object* target = call.target.Get();
        if (!target) continue;
        // The call stores only a component name, so the target must also really carry a component
        // of that registered type.
        for (size_t i = 0; i < target->componentCount(); ++i)
            if (target->GetComponentAt(i)->Type() == &type) return true;
    }
    return false;
}

ui::Button* FindPauseButton(const Object& o, const ComponentType& type) {
    if (!o.activeInHierarchy()) return nullptr;
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* b = ComponentCast<ui::Button>(o.GetComponentAt(i));
            b && b->IsInteractable() && CallsPause(*b, type))
            return b;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (ui::Button* b = FindPauseButton(*o.GetChild(i), type)) return b;
    return nullptr;
}
}  // namespace

bool FocusPause::Apply(World& world) {
    if (Time::timeScale() == 0.0f) return false;
    const ComponentType* type = ComponentRegistry::Find(kComponent);
    if (!type) return false;
    for (size_t i = 0; i < world.rootCount(); ++i)
        if (Object* root = world.GetRoot(i))
            if (ui::Button* button = FindPauseButton(*root, *type)) {
                Log::Info("window lost focus: pausing through '{}'", button->GetObject().name());
                button->onClick.Invoke();
                return true;
            }
    return false;
}

}  // namespace slipway
