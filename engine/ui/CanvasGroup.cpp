#include "engine/ui/CanvasGroup.hpp"

#include "engine/core/Object.hpp"

namespace slipway::ui {

void CanvasGroup::Reflect(ComponentBuilder<CanvasGroup>& b) {
    SLIPWAY_FIELD(b, alpha);
    SLIPWAY_FIELD(b, interactable);
    SLIPWAY_FIELD(b, blocksRaycasts);
    SLIPWAY_METHOD(b, SetAlpha);
    SLIPWAY_METHOD(b, SetInteractable);
    SLIPWAY_METHOD(b, SetBlocksRaycasts);
}

float CanvasGroup::AlphaOf(const Object& object) {
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    for (const Object* o = &object; o; o = o->parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::AllowsInteraction(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

}  // namespace slipway::ui
