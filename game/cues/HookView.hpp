#pragma once
// HookView: a small picture in the HUD looking straight down from the trolley or the boom tip onto the
// hook and what lies below it, shown while a lifting machine (one with a DropCue offering it) is in use
// and the player wants it. The HOOK button, the H key and the gamepad's back button ("HookView" in the
// input map) switch it, and so does the settings screen; the choice is the player's preference
// "hookView" (on unless chosen off). A choice an older game kept in the stored settings ("HookView": 1 on,
// 0 off) is taken over into the preferences once and removed there. The picture is this object's Camera
// drawing into the screen rect of `frame`, which stands in the area the HUD's panels leave free.
//
// Content: on its own object with a Camera (drawing after the main camera). Designer fields:
//   frame            the inset's frame on the gameplay screen (its border images; the picture shows inside)
//   button           the HOOK toggle button, shown while a lifting machine is in use
//   caption          the button's text: "HOOK\nON" or "HOOK\nOFF"
//   blinkPanel       the task hand-over panel: the picture makes way for its banner
//   avoid            panels the frame must not cover
//   viewWidth        metres of ground the picture spans across
//   heightAboveTool  the least height of the camera above the hook (it hangs higher under a high view point)
//   minHeight        the smallest the picture shrinks to between panels before it stays away
#include <optional>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiRect.hpp"

namespace slipway::ui {
class Text;
}
namespace slipway::render {
class Camera;
}

namespace slipway::game {

class DropCue;

class HookView : public Behaviour {
public:
    static constexpr const char* kInputButton = "HookView";

    Ref<Object> frame;
    Ref<Object> button;
    Ref<ui::Text> caption;
    Ref<Object> blinkPanel;
    std::vector<Ref<Object>> avoid;
    float viewWidth = 9.0f;
    float heightAboveTool = 5.0f;
    // The smallest the picture may shrink to (canvas units tall) to fit between the panels.
    float minHeight = 110.0f;

    static void Reflect(ComponentBuilder<HookView>& b);

    // The player's choice (on when never chosen).
    bool Wanted() const;
    void SetWanted(bool on);
    // Moves an older game's stored choice into the preferences of `world`, once.
    static void TakeOverStoredChoice(World& world);
    void Awake() override;
    // Flips the stored choice; the HOOK button's click.
    void Toggle();
    // The picture is on screen now.
    bool Showing() const { return m_showing; }
    // The current machine's cue when it offers the hook view, else null.
    static DropCue* CurrentCue();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Show(bool on);
    void Aim(DropCue& cue, render::Camera& camera);

    // Measures the frame where it was authored for the screen's orientation now.
    void MeasureFrame();

    ui::UiRect m_frameRect;   // the frame as authored, root-canvas units
    float m_frameTop = 0.0f;  // its distance from the canvas top
    bool m_haveFrameRect = false;
    bool m_framePortrait = false;  // the orientation m_frameRect was measured in
    // The frame's authored RectTransform (placing it overwrites it), kept to measure again on a turn.
    std::optional<ui::RectTransform::Placement> m_authoredPlacement;
    ui::PortraitLayout m_authoredPortrait;
    bool m_showing = false;
};

}  // namespace slipway::game
