#pragma once
// CanvasGroup: switches a whole UI subtree at once: its opacity, whether its controls respond, and
// whether presses can land on it at all.
#include "engine/core/ComponentRegistry.hpp"

namespace slipway::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    // Off: buttons, sliders and toggles below ignore presses (they still block what lies behind).
    bool interactable = true;
    // Off: presses pass through the whole subtree.
    bool blocksRaycasts = true;

    static void Reflect(ComponentBuilder<CanvasGroup>& b);
    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool on) { interactable = on; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

    // The product of the alphas of the enabled groups on the object and its ancestors.
    static float AlphaOf(const Object& object);
    // False when an enabled group on the object or an ancestor is not interactable.
    static bool AllowsInteraction(const Object& object);
};

}  // namespace slipway::ui
