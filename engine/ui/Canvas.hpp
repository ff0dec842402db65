#pragma once
// Canvas: the root of a screen-space UI tree. It lays its subtree out in canvas units against a
// reference resolution and maps them to screen pixels (origin bottom-left, y up).
#include <span>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/LayoutFrame.hpp"

namespace slipway::ui {

// How canvas units follow the screen. MatchHeight (the default) keeps the reference height: the canvas
// is always 1080 units tall and as wide as the screen's aspect makes it, so controls anchored to the
// corners keep their size on wider or narrower phones. MatchWidth keeps the reference width instead.
// Expand scales by the smaller of the two factors, so the canvas is never smaller than the reference in
// either direction: nothing laid out for 1920 x 1080 is cut off on a 4:3 tablet or a portrait phone, and
// anchored panels spread into the extra room instead.
enum class CanvasScaleMode { MatchWidth = 0, MatchHeight = 1, Expand = 2 };

}  // namespace slipway::ui

namespace slipway {
template <>
struct EnumNames<ui::CanvasScaleMode> {
    static std::vector<EnumValue> Get() { return {{"MatchWidth", 0}, {"MatchHeight", 1}, {"Expand", 2}}; }
};
}  // namespace slipway

namespace slipway::ui {

class Canvas : public Component {
public:
    static constexpr Vec2 kDefaultReferenceResolution{1920.0f, 1080.0f};
    static constexpr Vec2 kDefaultPortraitReferenceResolution{1080.0f, 1920.0f};

    Vec2 referenceResolution = kDefaultReferenceResolution;
    // A screen taller than wide (a phone held upright) lays out against this instead, with the same
    // scale mode, and RectTransforms under the canvas switch to their portrait overrides. Landscape
    // layouts squeezed into a portrait screen come out tiny; this gives the upright phone its own.
    Vec2 portraitReferenceResolution = kDefaultPortraitReferenceResolution;
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchHeight;
    // Root canvases with a higher order draw on top and take presses first; on a tie the canvas that
    // was enabled later (later in the scene file) is on top. Nested canvases are laid out and drawn as
    // part of their root and ignore this.
    int sortingOrder = 0;

    static void Reflect(ComponentBuilder<Canvas>& b);

    // The drawable size of the window in pixels. The app sets it when the window opens or changes size;
    // headless runs keep 1920 x 1080 unless a test sets another.
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();

    // The screen is taller than wide: the portrait reference and overrides apply.
    static bool IsPortraitScreen(Vec2 screen) { return screen.y > screen.x; }
    bool IsPortrait() const { return IsPortraitScreen(ScreenSize()); }
    Vec2 ReferenceFor(Vec2 screen) const {
        return IsPortraitScreen(screen) ? portraitReferenceResolution : referenceResolution;
    }

    // Screen pixels per canvas unit.
    float ScaleFactor() const { return ScaleFactorFor(ScreenSize()); }
    float ScaleFactorFor(Vec2 screen) const;
    // The root rect's size in canvas units: the screen divided by the scale factor.
    Vec2 CanvasSize() const;
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor(); }
    // The layout frame of a root canvas: (0, 0) to CanvasSize(), already in canvas units.
    LayoutFrame RootFrame() const;
    // No enabled canvas on an ancestor.
    bool IsRootCanvas() const;
    // The outermost enabled canvas on the object or above it, or null.
    static Canvas* RootOf(const Object& object);

    // Enabled canvases of every world, in the order they were enabled.
    static std::span<Canvas* const> EnabledCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace slipway::ui
