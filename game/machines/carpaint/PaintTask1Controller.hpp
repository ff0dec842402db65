#pragma once
// PaintTask1Controller: the car-paint mode. Offering it shows the palette and its apply button; starting
// it sets the spray arms moving, plays the spray sound and fades the target from its colour to
// playerColor, closing 1.5 % of the gap each frame until the two are equal. Ending it stops the arms and
// the sound, hides the palette and lets the fade snap to playerColor. It completes no task.
//
// Content: in the paint bay. Designer fields:
//   CarPaintObj         the palette
//   CarPaintButton      the palette's apply button; hidden while spraying
//   PaintAnimatedArms   the spray arms' Animators: they move while enabled
//   SpraySound          object with the spray sound, active while spraying
//   m_objectColor       the target's ObjectColor
//   playerColor         the colour being applied (written by the picker)
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/machines/carpaint/ObjectColor.hpp"

namespace slipway::game {

class PaintTask1Controller : public Behaviour {
public:
    // Two colours are the same when the squared RGBA distance is below this (a distance of 1e-5).
    static constexpr float kSameColorSquared = 1e-10f;
    // Share of the remaining gap the fade closes each frame.
    static constexpr float kFadeStep = 0.015f;

    Ref<Object> CarPaintObj;
    Ref<Object> CarPaintButton;
    std::vector<Ref<Animator>> PaintAnimatedArms;
    Color playerColor{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Object> SpraySound;
    Ref<ObjectColor> m_objectColor;
    bool paintComplete = false;

    void ActivateTask();
    void CarPaintActivate();
    void CarPaintDeactivate();
    void PaintPaletDEActivate();
    void SetPlayerColor(Color m_Color);

    // Fade steps taken since the last start (one per frame), for the HUD and tests.
    int FadeSteps() const { return m_fadeSteps; }
    static bool SameColor(const Color& a, const Color& b);

    static void Reflect(ComponentBuilder<PaintTask1Controller>& b);

private:
    Routine ColorFade();
    int m_fadeSteps = 0;
};

}  // namespace slipway::game
