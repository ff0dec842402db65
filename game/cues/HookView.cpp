#include "game/cues/HookView.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/app/DropLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MathUtil.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/cues/DropCue.hpp"
#include "game/cues/HudPlacement.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/PlayerController.hpp"

namespace slipway::game {

void HookView::Reflect(ComponentBuilder<HookView>& b) {
    SLIPWAY_FIELD(b, frame);
    SLIPWAY_FIELD(b, button);
    SLIPWAY_FIELD(b, caption);
    SLIPWAY_FIELD(b, blinkPanel);
    SLIPWAY_FIELD(b, avoid);
    SLIPWAY_FIELD(b, viewWidth);
    SLIPWAY_FIELD(b, heightAboveTool);
    SLIPWAY_FIELD(b, minHeight);
    SLIPWAY_METHOD(b, Toggle);
}

bool HookView::Wanted() const {
    return Preferences::For(GetWorld()).Get().GetBool(pref::kHookView);
}

void HookView::SetWanted(bool on) {
    Preferences::For(GetWorld()).Set(pref::kHookView, on);
}

void HookView::TakeOverStoredChoice(World& world) {
    if (!Prefs::HasKey(PrefKeys::HookView)) return;
    const bool on = Prefs::GetInt(PrefKeys::HookView, 1) != 0;
    Preferences::For(world).Set(pref::kHookView, on);
    Prefs::DeleteKey(PrefKeys::HookView);
    Log::Info("hook view: the stored choice ({}) now lives in the preferences", on ? "on" : "off");
}

void HookView::Awake() {
    TakeOverStoredChoice(GetWorld());
}

void HookView::Toggle() {
    SetWanted(!Wanted());
}

DropCue* HookView::CurrentCue() {
    GameController* game = GameController::instance.Get();
    PlayerController* players = game ? game->m_playerController.Get() : nullptr;
    Object* machine = players ? players->m_player() : nullptr;
    auto* cue = machine && machine->activeInHierarchy() ? machine->GetComponent<DropCue>() : nullptr;
    return cue && cue->hookView && cue->Tool() ? cue : nullptr;
}

void HookView::Start() {
    if (Object* f = frame.Get()) {
        if (auto* rt = f->GetComponent<ui::RectTransform>()) {
            m_authoredPlacement = rt->PlacementFor(false);
            m_authoredPortrait = rt->portrait;
        }
    }
    MeasureFrame();
    Show(false);
}

void HookView::MeasureFrame() {
    Object* f = frame.Get();
    if (!f) return;
    // Back to the authored place (a phone turned since the last placing): placing wrote over it.
    if (auto* rt = f->GetComponent<ui::RectTransform>(); rt && m_authoredPlacement) {
        rt->anchorMin = m_authoredPlacement->anchorMin;
        rt->anchorMax = m_authoredPlacement->anchorMax;
        rt->pivot = m_authoredPlacement->pivot;
        rt->anchoredPosition = m_authoredPlacement->anchoredPosition;
        rt->sizeDelta = m_authoredPlacement->sizeDelta;
        rt->portrait = m_authoredPortrait;
    }
    // Remember where the frame was authored: each frame it starts from there and makes way for panels.
    const bool was = f->activeSelf();
    if (!was) f->SetActive(true);
    if (auto r = ui::RectTransform::CanvasRectOf(*f)) {
        m_frameRect = *r;
        m_haveFrameRect = true;
        // Its top is kept as a distance from the screen's top: the frame hangs from the top-left.
        if (ui::Canvas* canvas = ui::Canvas::RootOf(*f)) {
            m_frameTop = canvas->CanvasSize().y - r->max.y;
            m_framePortrait = canvas->IsPortrait();
        }
    }
    if (!was) f->SetActive(false);
}

void HookView::Update() {
    DropCue* cue = CurrentCue();
    if (cue && Input::GetButtonDown(kInputButton)) Toggle();
    if (Object* b = button.Get(); b && b->activeSelf() != (cue != nullptr)) b->SetActive(cue != nullptr);
    if (ui::Text* c = caption.Get()) {
        const char* text = Wanted() ? "HOOK\nON" : "HOOK\nOFF";
        if (c->text != text) c->text = text;
    }
}

void HookView::Show(bool on) {
    m_showing = on;
    if (auto* camera = GetObject().GetComponent<render::Camera>(); camera && camera->Enabled() != on)
        camera->SetEnabled(on);
    if (Object* f = frame.Get(); f && f->activeSelf() != on) f->SetActive(on);
}

void HookView::LateUpdate() {
    DropCue* cue = CurrentCue();
    Object* f = frame.Get();
    auto* camera = GetObject().GetComponent<render::Camera>();
    const bool screenShown = f && f->parent() && f->parent()->activeInHierarchy();
    ui::Canvas* canvas = f ? ui::Canvas::RootOf(*f) : nullptr;
    const bool handOver = blinkPanel && blinkPanel->activeInHierarchy();
    if (canvas && m_haveFrameRect && canvas->IsPortrait() != m_framePortrait) MeasureFrame();
    const bool wanted = cue && camera && screenShown && canvas && m_haveFrameRect && !handOver && Wanted();
    std::optional<ui::UiRect> place;
    if (wanted) {
        // Where the panels leave room; on a screen too full for it the picture stays away.
        const Vec2 canvasSize = canvas->CanvasSize();
        ui::UiRect authored = m_frameRect;
        const float top = canvasSize.y - m_frameTop;
        authored.min.y += top - authored.max.y;
        authored.max.y = top;
        place = HudPlacement::Fit(authored, avoid, ui::UiRect{{0.0f, 0.0f}, canvasSize}, minHeight);
    }
    Show(place.has_value());
    if (!place) return;
    const Vec2 size = canvas->CanvasSize();
    const ui::UiRect placed = *place;
    HudPlacement::Place(*f, placed);
    // The picture fills the frame: canvas units are fractions of the canvas, as viewports are of the screen.
    camera->viewportRect = Vec4(placed.min.x / size.x, placed.min.y / size.y, placed.Size().x / size.x,
                                placed.Size().y / size.y);
    Aim(*cue, *camera);
}

void HookView::Aim(DropCue& cue, render::Camera& camera) {
    Object* tool = cue.Tool();
    const Vec3 hook = tool->transform().position();
    // From the trolley or the boom's tip, but never so close that the hook fills the picture; whatever
    // lies between the eye and the view point's underside (the beam, the trolley, the boom) is cut away
    // by the near plane, which always stays above the hook.
    Object* view = cue.viewPoint.Get();
    const float viewY = view ? view->transform().position().y : hook.y + heightAboveTool;
    const float eyeY = std::max(viewY, hook.y + heightAboveTool);
    const Vec3 eye(hook.x, eyeY, hook.z);
    camera.nearClipPlane = std::clamp(eyeY - viewY + 0.6f, 0.2f, std::max(0.2f, eyeY - hook.y - 0.4f));
    // Straight down, the machine's forward at the top of the picture.
    const Vec3 forward = cue.GetObject().transform().forward();
    const float yaw = std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
    GetObject().transform().SetPositionAndRotation(eye, math::FromEuler(Vec3(90.0f, yaw, 0.0f)));
    // Wide enough to show the ground under the hook `viewWidth` across, and never so narrow that the hook
    // itself fills the picture.
    float below = eye.y - hook.y + 4.0f;
    if (DropLine* line = cue.Line(); line && line->HasHit()) below = eye.y - line->HitPoint().y;
    const float fov = 2.0f * std::atan(0.5f * viewWidth / std::max(1.0f, below)) * 180.0f / 3.14159265f;
    camera.fieldOfView = std::clamp(fov, 20.0f, 80.0f);
}

}  // namespace slipway::game
