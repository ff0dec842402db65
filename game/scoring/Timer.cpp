#include "game/scoring/Timer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"
#include "game/flow/ScreenRequests.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"

namespace slipway::game {

namespace {
int CurrentLevel() {
    SceneController* sc = SceneController::instance.Get();
    return sc ? sc->currentLevel : 1;
}
}  // namespace

void Timer::Start() {
    GameController* gc = GameController::instance.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    const int level = CurrentLevel();
    if (!levels || level < 1 || level > int(levels->levelTime.size())) {
        Log::Error(
            "Timer on '{}': no levelTime entry for level {} (LevelsController.levelTime has {}); the limit "
            "stays {} s",
            gameObject().name(), level, levels ? levels->levelTime.size() : 0, LevelTime);
        return;
    }
    const float limit = levels->levelTime[size_t(level - 1)];
    // The scene reader holds levelTime to this range; code or a broken entry (0 after a refused value)
    // must not reach the int conversion below either.
    if (!(limit >= kMinLevelTime && limit <= kMaxLevelTime)) {
        Log::Error("Timer on '{}': levelTime of level {} is {}, outside {} to {} s; the limit stays {} s",
                   gameObject().name(), level, limit, kMinLevelTime, kMaxLevelTime, LevelTime);
        return;
    }
    LevelTime = limit;
}

void Timer::OnGUI() {
    // Clamped before the conversion: a float beyond the int range converts to nothing defined.
    const double left = double(LevelTime) - double(Time::timeSinceLevelLoad());
    const int remaining = std::isfinite(left) ? int(std::clamp(left, -1e9, 1e9)) : 0;
    Object* first = gameObject().GetChild(0);
    SetTime(first ? first->GetComponent<ui::Text>() : nullptr, remaining);
    if (remaining <= 0 && !TimesUp) {
        TimesUp = true;
        SetLevelCompleteTime();
        if (ScreenRequests* dm = ScreenRequests::instance.Get())
            dm->ActivateScreen(ScreenName::TimesUpRewardedVideo, 1);
        else
            Log::Error("Timer: no DialogManager in the scene; the extra-time offer cannot be shown");
    }
}

void Timer::SetTime(ui::Text* timeText, int _time) {
    // 125 seconds split into 2 and 5 and show as "02:05". The minutes get their leading zero below
    // 600 seconds, which is ten minutes.
    _timeSeconds = _time % 60;
    _timeMinutes = _time / 60;
    std::string minutes = std::to_string(_timeMinutes);
    if (_time < 600) minutes = "0" + minutes;
    std::string seconds = std::to_string(_timeSeconds);
    if (_timeSeconds <= 9) seconds = "0" + seconds;
    if (timeText) timeText->SetText(minutes + ":" + seconds);
}

void Timer::SetLevelCompleteTime() {
    Log::Info("WHY YOU DOING THIS");
    const int elapsed = int(Time::timeSinceLevelLoad());
    const std::string key = PrefKeys::levelTimeValue(CurrentLevel());
    const int recorded = Prefs::GetInt(key);
    // A stored 0 counts as no record yet, so it gives way to the new time; otherwise only a
    // shorter time replaces it. Against a record of 95, 80 is stored and 110 is not.
    if (elapsed < recorded || recorded == 0) Prefs::SetInt(key, elapsed);
    isLevelSuccess = true;
    ShowLevelCompleteTime();
}

void Timer::ShowLevelCompleteTime() {
    for (const Ref<Object>& label : LevelCompletelevelTime)
        if (Object* o = label.Get()) ShowLevelCompleteTime(o->GetComponentInChildren<ui::Text>(true));
}

void Timer::ShowLevelCompleteTime(ui::Text* m_text) {
    // The stored best time, not necessarily this run's.
    SetTime(m_text, Prefs::GetInt(PrefKeys::levelTimeValue(CurrentLevel())));
}

void Timer::ResetTime() {
    TimesUp = false;
    isLevelSuccess = false;
    // The reward is added to the current scene time because the countdown subtracts that time
    // again. With a reward of 120 at second 130, the limit becomes 250 and the display restarts at
    // 02:00.
    LevelTime = Time::timeSinceLevelLoad() + GameConstants::timeReward;
}

void Timer::Reflect(ComponentBuilder<Timer>& b) {
    SLIPWAY_FIELD(b, LevelCompletelevelTime);
    SLIPWAY_FIELD(b, LevelTime);
    SLIPWAY_METHOD(b, SetLevelCompleteTime);
    // The method is overloaded, so the cast picks the version without parameters; its name alone
    // would be ambiguous.
    b.Method<static_cast<void (Timer::*)()>(&Timer::ShowLevelCompleteTime)>("ShowLevelCompleteTime");
    SLIPWAY_METHOD(b, ResetTime);
}

}  // namespace slipway::game
