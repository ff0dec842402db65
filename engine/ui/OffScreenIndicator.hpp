#pragma once
// OffScreenIndicator: arrows at the screen edge pointing to registered targets that are out of view.
// Game code registers target objects with a style number; the renderer asks for the placements each
// frame, passing its camera's world-to-screen mapping, and draws one arrow per placement.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"

namespace slipway::ui {

struct IndicatorStyle {
    std::string sprite;  // content-relative texture path of the arrow (pointing right at angle 0)
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 size{64.0f, 64.0f};  // canvas units
    static void Reflect(TypeBuilder<IndicatorStyle>& b);
};

struct IndicatorPlacement {
    Ref<Object> target;
    int style = 0;
    Vec2 screenPosition{0.0f};  // pixels, origin bottom-left: the arrow's centre
    float angle = 0.0f;         // degrees anticlockwise from pointing right, toward the target
};

class OffScreenIndicator : public Component {
public:
    std::vector<IndicatorStyle> styles;
    // Distance from the screen edge to the arrows' centres, in canvas units of the canvas above this
    // object (pixels when there is none).
    float edgeMargin = 48.0f;
    // UI objects the arrows keep out of (the HUD's panels and bars): while one is shown, the area the
    // arrows run along shrinks past it on the side that costs least, and a target hidden behind it
    // counts as out of view.
    std::vector<Ref<Object>> avoid;
    // When set, arrows only while this object is shown (the HUD's screen: none over a pause dialog).
    Ref<Object> showWith;

    // World position -> (screen x, screen y in pixels from the bottom-left, depth in front of the
    // camera); a negative depth is behind it. The renderer's camera provides it.
    using WorldToScreen = std::function<Vec3(const Vec3& world)>;

    static void Reflect(ComponentBuilder<OffScreenIndicator>& b);

    // The style number is clamped into the style list. Adding a target again changes its style.
    void AddTarget(Object& target, int style);
    void RemoveTarget(const Object& target);
    bool HasTarget(const Object& target) const;
    // The (clamped) style of a registered target, or -1.
    int StyleOf(const Object& target) const;
    size_t TargetCount() const { return m_targets.size(); }

    // One placement per registered, active target outside the view (off the screen rect or behind
    // the camera), in registration order. Destroyed targets are dropped. The result lives until the
    // next call; its storage is reused, so a steady frame allocates nothing.
    const std::vector<IndicatorPlacement>& ComputePlacements(const WorldToScreen& worldToScreen,
                                                             Vec2 screenSize);
    // The part of the screen (pixels, bottom-left origin) the arrows stay in: the screen less the shown
    // `avoid` objects, before the edge margin.
    struct FreeRect {
        Vec2 min{0.0f}, max{0.0f};
    };
    FreeRect FreeArea(Vec2 screenSize) const;

private:
    struct Entry {
        Ref<Object> target;
        int style = 0;
    };
    int ClampStyle(int style);

    std::vector<Entry> m_targets;
    std::vector<IndicatorPlacement> m_placements;
    bool m_reportedNoStyles = false;
};

}  // namespace slipway::ui
