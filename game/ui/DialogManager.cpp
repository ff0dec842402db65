#include "game/ui/DialogManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/services/AdService.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/SceneController.hpp"
#include "game/services/AnalyticsInitialization.hpp"
#include "game/ui/GamplayUIController.hpp"

namespace slipway::game {

namespace {
// A scene without a sound desk, or a run without the analytics component, skips these steps.
GamePlaySoundManager* Jingles() {
    SoundManager* desk = SoundManager::instance.Get();
    return desk ? desk->gamePlaySoundManager.Get() : nullptr;
}

// The parts are joined without separators: level 3 and "failed" give "dorvane3failed". Without a
// scene controller the level is reported as 1.
void LogOutcome(std::string_view outcome) {
    AnalyticsInitialization* analytics = AnalyticsInitialization::instance.Get();
    if (!analytics) return;
    const SceneController* scene = SceneController::instance.Get();
    const int level = scene ? scene->currentLevel : 1;
    analytics->LogEvent("dorvane" + std::to_string(level) + std::string(outcome));
}
}  // namespace

// m_GamplayUIController is not a designer field: the manager finds it itself when it wakes.
void DialogManager::Reflect(ComponentBuilder<DialogManager>& b) {
    SLIPWAY_FIELD(b, Screens);
}

void DialogManager::Awake() {
    if (!instance) instance = this;
    if (!ScreenRequests::instance) ScreenRequests::instance = this;
    m_GamplayUIController = GetObject().GetComponentInChildren<GamplayUIController>(true);
    for (size_t i = 0; i < Screens.size(); ++i)
        if (!Screens[i].ScreenObject)
            Log::Error("DialogManager on '{}': Screens[{}] ({}) has no ScreenObject; the entry is skipped",
                       GetObject().name(), i, ScreenNameText(Screens[i]._ScreenName));
    Ads::ShowBanner(BannerPosition::Top, BannerSize::Smart);
}

// Requests do not cancel each other: of two made together with delays of 2 s and 1 s, the 2 s one
// switches last and its screen stays.
void DialogManager::ActivateScreen(ScreenName _screenName, float showInTime) {
    StartRoutine(LockScreens(_screenName, showInTime));
}

Ref<GameplayHud> DialogManager::Hud() const {
    return m_GamplayUIController;
}

Routine DialogManager::LockScreens(ScreenName _screenName, float showInTime) {
    // Even a zero delay waits, so the switch never lands inside the caller's frame.
    co_await WaitSeconds{showInTime};
    // A name that is not listed hides all the listed screens, and a name listed twice shows both
    // objects.
    for (const DialogScreen& screen : Screens)
        if (Object* o = screen.ScreenObject.Get()) o->SetActive(screen._ScreenName == _screenName);
    // Asked for after the switch, so the result screen is already active by then.
    if (isLevelEnd(_screenName)) Ads::ShowInterstitial();
    StartRoutine(PlayScreenSounds(_screenName));
}

Routine DialogManager::PlayScreenSounds(ScreenName _screenName) {
    co_await WaitSeconds{0.0f};
    // Looked up after the wait, so the pointer is not held across a suspension in which the desk
    // could be destroyed.
    GamePlaySoundManager* jingles = Jingles();
    switch (_screenName) {
        case ScreenName::LevelFail:
            if (jingles) jingles->SetLevelFailSound();
            LogOutcome("failed");
            break;
        case ScreenName::TimesUp:
            if (jingles) jingles->SetTimesUpSound();
            LogOutcome("failed");
            break;
        case ScreenName::LevelComplete:
        case ScreenName::GameComplete:
            if (jingles) jingles->SetLevelCompleteSound();
            LogOutcome("completed");
            break;
        // Screens that end no level, such as Pause, get neither jingle nor event.
        default:
            break;
    }
}

void DialogManager::EnableScreen(ScreenName _screenName) {
    if (Object* o = GetScreenObject(_screenName)) o->SetActive(true);
}

void DialogManager::DisableScreen(ScreenName _screenName) {
    if (Object* o = GetScreenObject(_screenName)) o->SetActive(false);
}

// The search stops at the first match even if its ScreenObject is empty, so a later entry with the
// same name is not tried.
Object* DialogManager::GetScreenObject(ScreenName _screenName) const {
    for (const DialogScreen& screen : Screens)
        if (screen._ScreenName == _screenName) return screen.ScreenObject.Get();
    return nullptr;
}

// Keep this list in step with the cases in PlayScreenSounds: this one decides on the interstitial,
// that one on jingle and event.
bool DialogManager::isLevelEnd(ScreenName _screenName) {
    return _screenName == ScreenName::LevelComplete || _screenName == ScreenName::GameComplete ||
           _screenName == ScreenName::TimesUp || _screenName == ScreenName::LevelFail;
}

ScreenName DialogManager::currentProgressScreenName() const {
    switch (currentLevelProgress) {
        case LevelProgress::LevelComplete:
            return ScreenName::LevelComplete;
        case LevelProgress::GameComplete:
            return ScreenName::GameComplete;
        case LevelProgress::TimesUp:
            return ScreenName::TimesUp;
        case LevelProgress::LevelFail:
            return ScreenName::LevelFail;
        case LevelProgress::none:
            break;
    }
    return ScreenName::Gameplay;
}

}  // namespace slipway::game
