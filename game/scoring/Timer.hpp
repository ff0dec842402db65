#pragma once
// Timer: the level countdown on the gameplay HUD (minutes and seconds), the times-up request, the
// level's best time and the extra time of the rewarded video. Runs on game time since the scene loaded.
//
// Content: on a HUD object whose first child carries the countdown's text label; referenced by
// GameController.timerScript. Designer field:
//   LevelCompletelevelTime  the labels of the level-end screens that show the recorded time (each
//                           object or one of its descendants carries a text label)
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/levels/LevelTimer.hpp"

namespace slipway::ui {
class Text;
}

namespace slipway::game {

class Timer : public LevelTimer {
public:
    std::vector<Ref<Object>> LevelCompletelevelTime;
    // The moment, in seconds since the scene loaded, at which time runs out.
    float LevelTime = 100;
    static constexpr float kMinLevelTime = 1.0f, kMaxLevelTime = 86400.0f;
    bool TimesUp = false;
    bool isLevelSuccess = false;

    void Start() override;
    void OnGUI() override;

    // Writes whole seconds as "mm:ss" into the label (null: only the parts are kept).
    void SetTime(ui::Text* timeText, int _time);
    // Records the elapsed time when it is a new best, then shows the recorded time.
    void SetLevelCompleteTime() override;
    void ShowLevelCompleteTime();
    void ShowLevelCompleteTime(ui::Text* m_text);
    // Extra time: two more minutes from now.
    void ResetTime() override;

    int timeMinutes() const { return _timeMinutes; }
    int timeSeconds() const { return _timeSeconds; }

    static void Reflect(ComponentBuilder<Timer>& b);

private:
    int _timeMinutes = 0;
    int _timeSeconds = 0;
};

}  // namespace slipway::game
