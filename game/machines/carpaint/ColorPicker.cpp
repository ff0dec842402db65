#include "game/machines/carpaint/ColorPicker.hpp"

#include <algorithm>

#include "engine/core/Event.hpp"
#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/machines/carpaint/PaintTask1Controller.hpp"

namespace slipway::game {

void ColorPicker::Reflect(ComponentBuilder<ColorPicker>& b) {
    SLIPWAY_FIELD(b, m_paintTaskController);
    SLIPWAY_FIELD(b, receiver);
    SLIPWAY_FIELD(b, receiver2);
    SLIPWAY_FIELD(b, colorSetFunctionName);
    SLIPWAY_FIELD(b, colorGetFunctionName);
    SLIPWAY_FIELD(b, TempDrawGUi);
    SLIPWAY_FIELD(b, TempColor);
    SLIPWAY_FIELD(b, SelectedColor);
    SLIPWAY_FIELD(b, preview);
    SLIPWAY_FIELD(b, showSeconds);
    SLIPWAY_METHOD(b, Apply);
    SLIPWAY_METHOD(b, ApplyColor);
    SLIPWAY_METHOD(b, ApplyNewColor);
    SLIPWAY_METHOD(b, DisableGUI);
    SLIPWAY_METHOD(b, NotifyColor);
    SLIPWAY_METHOD(b, ChooseSwatch);
}

void ColorPicker::OnEnable() {
    // Each showing fades in again and brings the chosen-colour panel back.
    m_shown = 0.0f;
    if (Object* o = TempDrawGUi.Get()) o->SetActive(true);
    ApplyShowFade();
}

void ColorPicker::Start() {
    c_flag = true;
    // Comes before the receivers are asked, so that a colour passed to NotifyColor in answer
    // replaces this default instead of being overwritten by it.
    Choose(TempColor);
    // This receiver gates both: while it is unset, receiver2 is not asked either. ApplyNewColor
    // follows the same rule.
    if (receiver) {
        AskColor(receiver.Get());
        AskColor(receiver2.Get());
    }
}

void ColorPicker::Update() {
    if (FullyShown()) return;
    m_shown = showSeconds > 0.0f ? std::min(1.0f, m_shown + Time::unscaledDeltaTime() / showSeconds) : 1.0f;
    ApplyShowFade();
    if (FullyShown()) {
        // Logged once per showing rather than every frame it stays up.
        FixedLog::Info("mState");
        c_flag = true;
    }
}

void ColorPicker::ApplyShowFade() {
    // Without a CanvasGroup nothing fades visibly, but m_shown still advances and c_flag is still
    // set at the end.
    if (auto* group = gameObject().GetComponent<ui::CanvasGroup>()) group->SetAlpha(m_shown);
}

void ColorPicker::Apply() {
    SelectedColor = TempColor;
    ApplyColor();
}

void ColorPicker::ApplyColor() {
    PaintTask1Controller* task = m_paintTaskController.Get();
    if (!task) {
        Log::Error("ColorPicker on '{}': m_paintTaskController is not set; the colour goes nowhere",
                   gameObject().name());
        return;
    }
    task->playerColor = SelectedColor;
    task->CarPaintActivate();
    if (c_flag) DisableGUI();
    FixedLog::Info("Apply Color ");
    // Each application ends on its own, kApplySeconds after it began.
    Invoke("ApplyNewColor", kApplySeconds, [this] { ApplyNewColor(); });
}

void ColorPicker::ApplyNewColor() {
    c_flag = false;
    // Must precede the TellColor calls, because they send SelectedColor.
    SelectedColor = TempColor;
    if (receiver) {
        TellColor(receiver.Get());
        TellColor(receiver2.Get());
    }
    if (PaintTask1Controller* task = m_paintTaskController.Get()) task->CarPaintDeactivate();
}

void ColorPicker::DisableGUI() {
    if (Object* o = TempDrawGUi.Get()) o->SetActive(false);
    TempColor1 = TempColor;
}

// Sets both colours, so ApplyColor can be called directly afterwards; ChooseSwatch changes only
// TempColor and needs Apply to carry it over.
void ColorPicker::NotifyColor(Color color) {
    Choose(color);
    SelectedColor = color;
}

void ColorPicker::ChooseSwatch(Object* swatch) {
    if (!swatch) return;
    if (auto* image = swatch->GetComponent<ui::Image>()) Choose(image->color);
}

void ColorPicker::Choose(Color color) {
    TempColor = color;
    if (ui::Image* p = preview.Get()) p->SetColor(color);
}

void ColorPicker::AskColor(Object* target) {
    if (!target) return;
    EventArg arg;
    arg.kind = EventArg::Kind::Object;
    // The picker sends its own object, which tells the receiver whom to answer.
    arg.objectValue = Ref<Object>(&gameObject());
    target->SendMessage(colorGetFunctionName, arg);
}

void ColorPicker::TellColor(Object* target) {
    if (!target) return;
    EventArg arg;
    arg.kind = EventArg::Kind::Color;
    arg.colorValue = SelectedColor;
    target->SendMessage(colorSetFunctionName, arg);
}

}  // namespace slipway::game
