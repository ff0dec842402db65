#pragma once
// ColorPicker: the car-paint palette. The player picks a swatch (its Image colour becomes TempColor and
// shows in the preview) and presses APPLY: the colour goes to the car-paint mode, which sprays it on for
// 15 seconds. At start the picker asks its receivers for their colour; when an application ends it hands
// them the chosen one. Receivers are called by operation name and skipped when they have none.
//
// The palette fades in over showSeconds each time it is shown; while fully shown it sets c_flag, and the
// first application while c_flag is set hides TempDrawGUi (the chosen-colour panel) until the palette is
// shown again.
//
// Content: on the palette object in the HUD. Designer fields:
//   m_paintTaskController   the car-paint mode
//   receiver, receiver2     objects told the applied colour and asked for theirs (receiver2 may be empty)
//   colorSetFunctionName    their operation taking a colour ("OnSetNewColor")
//   colorGetFunctionName    their operation taking the picker's object ("OnGetColor")
//   TempDrawGUi             the chosen-colour panel
//   preview                 Image showing TempColor
//   showSeconds             fade-in time of the palette, real time
// Swatches are Buttons whose onClick calls ChooseSwatch with the swatch itself as the argument.
#include <string>

#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "engine/ui/Image.hpp"

namespace slipway::game {

class PaintTask1Controller;

class ColorPicker : public Behaviour {
public:
    // Time from ApplyColor to the end of the application, game seconds.
    static constexpr float kApplySeconds = 15.0f;

    Ref<PaintTask1Controller> m_paintTaskController;
    Ref<Object> receiver;
    Ref<Object> receiver2;
    std::string colorSetFunctionName = "OnSetNewColor";
    std::string colorGetFunctionName = "OnGetColor";
    Ref<Object> TempDrawGUi;
    Color TempColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color TempColor1{1.0f, 1.0f, 1.0f, 1.0f};
    Color SelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool c_flag = false;

    Ref<ui::Image> preview;
    float showSeconds = 0.25f;

    void Apply();
    void ApplyColor();
    void ApplyNewColor();
    void DisableGUI();
    void NotifyColor(Color color);
    // A swatch was pressed: its Image colour is the chosen colour.
    void ChooseSwatch(Object* swatch);

    // Whether the palette has finished fading in since it was last shown.
    bool FullyShown() const { return m_shown >= 1.0f; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

    static void Reflect(ComponentBuilder<ColorPicker>& b);

private:
    void Choose(Color color);
    void AskColor(Object* target);
    void TellColor(Object* target);
    void ApplyShowFade();

    float m_shown = 0.0f;  // 0 just shown, 1 fully shown
};

}  // namespace slipway::game
