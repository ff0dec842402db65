#pragma once
// StepGuidance: the HUD line that says what the task in progress wants and which control does it (the
// task's TaskInstruction), and on a level's first task a pulsing outline round the control to move,
// until the player moves it. It runs after the frame's routines, so a hand-over or a message started this
// frame already has the floor. It gives way to the notification panel and to the task hand-over, whose
// banner it fills with the next task's instruction. The panel sits top-centre below any shown panel it
// would cover; the text is sized and broken into even lines within the widest the screen allows, and
// the panel is as wide as its lines.
//
// Content: on the HUD object. Designer fields:
//   panel, label           the guidance panel and its text
//   hint                   the outline object (its images pulse), moved over the control each frame
//   notification           the notification panel; guidance hides while it is shown
//   blinkPanel             the hand-over panel; guidance hides while it is shown
//   bannerNext             the hand-over banner's second line (the next task's instruction)
//   bannerTitle            its title ("TASK COMPLETE"), made smaller where the screen is too narrow for it
//   avoid                  panels the guidance must not cover (the timer, the top buttons ...)
//   topOffset, maxWidth    where the panel starts below the screen's top, and its widest width
//   fontSize, minFontSize  the text's size, and the smallest it may shrink to so as to fit
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::ui {
class Image;
class Text;
}  // namespace slipway::ui

namespace slipway::game {

class TaskInstruction;

class StepGuidance : public Behaviour {
public:
    Ref<Object> panel;
    Ref<ui::Text> label;
    Ref<Object> hint;
    Ref<Object> notification;
    Ref<Object> blinkPanel;
    Ref<ui::Text> bannerNext;
    Ref<ui::Text> bannerTitle;
    std::vector<Ref<Object>> avoid;
    float topOffset = 170.0f;
    float maxWidth = 960.0f;
    int fontSize = 34;
    int minFontSize = 20;

    static void Reflect(ComponentBuilder<StepGuidance>& b);

    // The instruction of the task in progress, or null.
    static TaskInstruction* CurrentInstruction();
    // The instruction of the task after the one in progress (character slots skipped), or null.
    static TaskInstruction* NextInstruction();
    // The task's instruction as shown: its {key} names filled in from the current bindings (KeyHint::Expand).
    static std::string Expanded(const TaskInstruction& ti);
    // Whether the first-task hint is showing now.
    bool HintShown() const;

    // `text` broken into lines no wider than `width` canvas units at `size`; words longer than a line
    // stay whole. Used for the panel and the banner.
    static std::string Wrap(const std::string& text, float width, int size, int* lines = nullptr);
    // As Wrap, in as many lines, each as long as the others (the narrowest width that takes no more).
    static std::string WrapEvenly(const std::string& text, float width, int size, int* lines = nullptr);
    // The text's width at `size` in canvas units (widest line).
    static float MeasureWidth(const std::string& text, int size);
    static float LineHeight(int size);

    // How an instruction is set in a panel of a screen `canvasWidth` canvas units wide.
    struct Layout {
        std::string text;  // with its line breaks
        int fontSize = 0;
        int lines = 0;
        float width = 0.0f, height = 0.0f;  // the panel
        float textWidth = 0.0f;             // room for a line inside it
    };
    Layout LayOut(const std::string& instruction, float canvasWidth) const;

    void LateUpdate() override;

private:
    void ShowPanel(const TaskInstruction& ti);
    void ShowHint(const TaskInstruction* ti);
    void FillBanner();

    Ref<Object> m_hintTask;      // the task whose hint the player has answered
    Ref<Object> m_hintShownFor;  // the task the hint was put up for, and where its machine stood then
    Vec3 m_hintMachineAt{0.0f};
    std::string m_shownText;  // what the label was laid out for
    float m_shownWidth = -1.0f;
    int64_t m_shownKeys = -1;  // the input map's revision it was laid out for
    float m_shownHeight = 0.0f;
    float m_panelWidth = 0.0f;
    Ref<Object> m_bannerTask;  // the task the banner was filled for
    int m_bannerFontSize = 0;  // the banner line's authored size
    int m_titleFontSize = 0;   // and the title's
    std::vector<ui::Image*> m_images;
};

}  // namespace slipway::game
