#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/EngineContext.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiNavigator.hpp"

namespace slipway::ui {
namespace {
// The screen size and the enabled canvases are part of an engine context.
struct CanvasState : ContextState {
    Vec2 screenSize = Canvas::kDefaultReferenceResolution;
    std::vector<Canvas*> enabled;
};
CanvasState& State() {
    return CurrentContext().State<CanvasState>();
}

std::vector<Canvas*>& EnabledList() {
    return State().enabled;
}
}  // namespace

void Canvas::Reflect(ComponentBuilder<Canvas>& b) {
    SLIPWAY_FIELD(b, referenceResolution);
    SLIPWAY_FIELD(b, portraitReferenceResolution);
    SLIPWAY_FIELD(b, scaleMode);
    SLIPWAY_FIELD(b, sortingOrder);
}

void Canvas::SetScreenSize(Vec2 pixels) {
    State().screenSize = pixels;
}
Vec2 Canvas::ScreenSize() {
    return State().screenSize;
}

float Canvas::ScaleFactorFor(Vec2 screen) const {
    const Vec2 reference = ReferenceFor(screen);
    const float sx = screen.x / reference.x, sy = screen.y / reference.y;
    const float s = scaleMode == CanvasScaleMode::MatchWidth    ? sx
                    : scaleMode == CanvasScaleMode::MatchHeight ? sy
                                                                : std::min(sx, sy);
    // A minimised window reports a zero size; keep the mapping invertible rather than divide by zero.
    return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

Vec2 Canvas::CanvasSize() const {
    return ScreenSize() / ScaleFactor();
}

LayoutFrame Canvas::RootFrame() const {
    LayoutFrame f;
    f.rect = {Vec2(0.0f), CanvasSize()};
    f.portrait = IsPortrait();
    return f;
}

bool Canvas::IsRootCanvas() const {
    for (const Object* o = GetObject().parent(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

Canvas* Canvas::RootOf(const Object& object) {
    Canvas* root = nullptr;
    // The walk goes on to the top and overwrites root at each enabled canvas, so the outermost one
    // wins.
    for (const Object* o = &object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return root;
}

std::span<Canvas* const> Canvas::EnabledCanvases() {
    return EnabledList();
}

void Canvas::Awake() {
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) {
        Log::Error("Canvas on '{}': referenceResolution must be positive, got [{}, {}]; using 1920 x 1080",
                   GetObject().name(), referenceResolution.x, referenceResolution.y);
        referenceResolution = kDefaultReferenceResolution;
    }
    if (!(portraitReferenceResolution.x > 0.0f) || !(portraitReferenceResolution.y > 0.0f)) {
        Log::Error(
            "Canvas on '{}': portraitReferenceResolution must be positive, got [{}, {}]; using 1080 x 1920",
            GetObject().name(), portraitReferenceResolution.x, portraitReferenceResolution.y);
        portraitReferenceResolution = kDefaultPortraitReferenceResolution;
    }
}

void Canvas::OnEnable() {
    EnabledList().push_back(this);
    EventSystem::For(GetWorld());
    UiNavigator::For(GetWorld());
}

void Canvas::OnDisable() {
    auto& list = EnabledList();
    // std::remove keeps the order of the rest, which decides ties in sortingOrder.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace slipway::ui
