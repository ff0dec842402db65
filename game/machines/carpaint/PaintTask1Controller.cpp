#include "game/machines/carpaint/PaintTask1Controller.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway::game {

void PaintTask1Controller::Reflect(ComponentBuilder<PaintTask1Controller>& b) {
    SLIPWAY_FIELD(b, CarPaintObj);
    SLIPWAY_FIELD(b, CarPaintButton);
    SLIPWAY_FIELD(b, PaintAnimatedArms);
    SLIPWAY_FIELD(b, playerColor);
    SLIPWAY_FIELD(b, SpraySound);
    SLIPWAY_FIELD(b, m_objectColor);
    SLIPWAY_FIELD(b, paintComplete);
    SLIPWAY_METHOD(b, ActivateTask);
    SLIPWAY_METHOD(b, CarPaintActivate);
    SLIPWAY_METHOD(b, CarPaintDeactivate);
    SLIPWAY_METHOD(b, PaintPaletDEActivate);
    SLIPWAY_METHOD(b, SetPlayerColor);
}

bool PaintTask1Controller::SameColor(const Color& a, const Color& b) {
    // Alpha counts like the other channels, so a difference in transparency alone keeps the fade
    // going.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < kSameColorSquared;
}

void PaintTask1Controller::ActivateTask() {
    FixedLog::Info("WER");
    if (Object* o = CarPaintObj.Get()) o->SetActive(true);
    if (Object* o = CarPaintButton.Get()) o->SetActive(true);
}

void PaintTask1Controller::CarPaintActivate() {
    FixedLog::Info("CarPaintActivate");
    if (Object* o = CarPaintButton.Get()) o->SetActive(false);
    for (const Ref<Animator>& arm : PaintAnimatedArms)
        if (Animator* a = arm.Get()) a->SetEnabled(true);
    if (Object* o = SpraySound.Get()) o->SetActive(true);
    paintComplete = false;
    if (!m_objectColor) {
        Log::Error("PaintTask1Controller on '{}': m_objectColor is not set; nothing to paint",
                   gameObject().name());
        return;
    }
    m_fadeSteps = 0;
    StartRoutine(ColorFade());
}

void PaintTask1Controller::CarPaintDeactivate() {
    for (const Ref<Animator>& arm : PaintAnimatedArms)
        if (Animator* a = arm.Get()) a->SetEnabled(false);
    if (Object* o = SpraySound.Get()) o->SetActive(false);
    PaintPaletDEActivate();
    paintComplete = true;
}

void PaintTask1Controller::PaintPaletDEActivate() {
    if (Object* o = CarPaintObj.Get()) o->SetActive(false);
}

void PaintTask1Controller::SetPlayerColor(Color m_Color) {
    if (ObjectColor* target = m_objectColor.Get()) target->OnSetColor(m_Color);
}

Routine PaintTask1Controller::ColorFade() {
    for (;;) {
        ObjectColor* target = m_objectColor.Get();
        if (!target) co_return;  // the target went away mid-fade
        // A target that was never coloured reads its renderer's colour; the first step gives it its own
        // material.
        const Color c = target->CurrentColor();
        if (SameColor(c, playerColor) || paintComplete) break;
        SetPlayerColor({c.r + (playerColor.r - c.r) * kFadeStep, c.g + (playerColor.g - c.g) * kFadeStep,
                        c.b + (playerColor.b - c.b) * kFadeStep, c.a + (playerColor.a - c.a) * kFadeStep});
        ++m_fadeSteps;
        co_await NextFrame{};
    }
    SetPlayerColor(playerColor);
    FixedLog::Info("color changed");
}

}  // namespace slipway::game
