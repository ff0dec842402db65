#pragma once
// RectTransform: places a UI object inside its parent's rect with anchors, a pivot, an anchored
// position and a size delta. Rects are in canvas units (see Canvas), y up.
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/LayoutFrame.hpp"

namespace slipway::ui {

class Canvas;

// Layout rules:
// - Anchors are fractions of the parent rect. The anchor rect runs from anchorMin to anchorMax; the
//   object's size is the anchor rect's size plus sizeDelta, and its pivot sits at the anchor rect's
//   pivot-fraction point plus anchoredPosition. Equal anchors give a fixed size; spread ones stretch.
// - The object's Transform adds to that: local position x/y is a further offset in parent units (so
//   game code may slide a row of cards by moving it), and local scale x/y scales the object and its
//   children about the pivot. Rotation is for drawing only; hit tests use the unrotated rect.
// - An object under a canvas without a RectTransform fills its parent (stretched anchors, pivot in the
//   middle) and passes its transform's offset and scale on the same way.
// - Under a canvas in portrait (taller than wide) the fields set in `portrait` replace the ones above;
//   fields left out keep the landscape values. Code that moves an object at run time (a slider's knob)
//   writes the landscape fields, so such an object should not override the ones it writes.

// The placement fields a RectTransform may override in portrait; a field left unset (NaN) keeps the
// landscape value.
struct PortraitLayout {
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    Vec2 anchorMin{kUnset};
    Vec2 anchorMax{kUnset};
    Vec2 pivot{kUnset};
    Vec2 anchoredPosition{kUnset};
    Vec2 sizeDelta{kUnset};

    static void Reflect(TypeBuilder<PortraitLayout>& b);
    static bool IsSet(Vec2 v) { return !std::isnan(v.x) && !std::isnan(v.y); }
    bool Any() const;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    PortraitLayout portrait;

    // The placement in effect: the landscape fields, or with the portrait overrides applied.
    struct Placement {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    Placement PlacementFor(bool portraitLayout) const;
    // Whether the object's root canvas is in portrait now.
    bool InPortrait() const;

    static void Reflect(ComponentBuilder<RectTransform>& b);

    // The rect in root-canvas units; empty when the object is not under an enabled canvas.
    std::optional<UiRect> CanvasRect() const { return CanvasRectOf(GetObject()); }
    // The rect in screen pixels, origin bottom-left.
    std::optional<UiRect> ScreenRect() const { return ScreenRectOf(GetObject()); }
    // Sets anchors to one point (fixed size) and the size, keeping the pivot.
    void SetAnchoredRect(Vec2 anchor, Vec2 position, Vec2 size);

    // Layout of any object (with or without a RectTransform) under a canvas. `root` receives the
    // outermost enabled canvas above (or on) the object.
    static std::optional<LayoutFrame> FrameOf(const Object& object, Canvas** root = nullptr);
    static std::optional<UiRect> CanvasRectOf(const Object& object, Canvas** root = nullptr);
    static std::optional<UiRect> ScreenRectOf(const Object& object);
    // The frame of `child` given its parent's frame.
    static LayoutFrame ChildFrame(const LayoutFrame& parent, const Object& child);
};

}  // namespace slipway::ui
