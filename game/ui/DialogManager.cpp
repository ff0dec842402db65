#include "game/ui/DialogManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/services/AdService.hpp"
#include "game/flow/LateBound.hpp"
#include "game/flow/SceneController.hpp"
#include "game/ui/GamplayUIController.hpp"

namespace slipway::game {

namespace {
// Analytics goes through the game's analytics component and the jingles through the gameplay sound
// manager; a scene (or a build) without them skips those steps.
void PlayJingle(World& world, std::string_view method) { LateBound::Call(world, "GamePlaySoundManager", method); }

void LogOutcome(World& world, std::string_view outcome) {
    const SceneController* scene = SceneController::instance.Get();
    const int level = scene ? scene->currentLevel : 1;
    LateBound::Call(world, "AnalyticsInitialization", "LogEvent", "dorvane" + std::to_string(level) + std::string(outcome));
}
}  // namespace

void DialogManager::Reflect(ComponentBuilder<DialogManager>& b) {
    SLIPWAY_FIELD(b, Screens);
    SLIPWAY_FIELD(b, m_GamplayUIController);
}

void DialogManager::Awake() {
    if (!instance) instance = this;
    m_GamplayUIController = GetObject().GetComponentInChildren<GamplayUIController>(true);
    for (size_t i = 0; i < Screens.size(); ++i)
        if (!Screens[i].ScreenObject)
            Log::Error("DialogManager on '{}': Screens[{}] ({}) has no ScreenObject; the entry is skipped",
                       GetObject().name(), i, ScreenNameText(Screens[i]._ScreenName));
    Ads::ShowBanner(BannerPosition::Top, BannerSize::Smart);
}

void DialogManager::ActivateScreen(ScreenName _screenName, float showInTime) {
    StartRoutine(LockScreens(_screenName, showInTime));
}

Routine DialogManager::LockScreens(ScreenName _screenName, float showInTime) {
    // Even a zero delay waits, so the switch never lands inside the caller's frame.
    co_await WaitSeconds{showInTime};
    for (const DialogScreen& screen : Screens)
        if (Object* o = screen.ScreenObject.Get()) o->SetActive(screen._ScreenName == _screenName);
    if (isLevelEnd(_screenName)) Ads::ShowInterstitial();
    StartRoutine(PlayScreenSounds(_screenName));
}

Routine DialogManager::PlayScreenSounds(ScreenName _screenName) {
    co_await WaitSeconds{0.0f};
    World& world = GetWorld();
    switch (_screenName) {
        case ScreenName::LevelFail:
            PlayJingle(world, "SetLevelFailSound");
            LogOutcome(world, "failed");
            break;
        case ScreenName::TimesUp:
            PlayJingle(world, "SetTimesUpSound");
            LogOutcome(world, "failed");
            break;
        case ScreenName::LevelComplete:
        case ScreenName::GameComplete:
            PlayJingle(world, "SetLevelCompleteSound");
            LogOutcome(world, "completed");
            break;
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

Object* DialogManager::GetScreenObject(ScreenName _screenName) const {
    for (const DialogScreen& screen : Screens)
        if (screen._ScreenName == _screenName) return screen.ScreenObject.Get();
    return nullptr;
}

bool DialogManager::isLevelEnd(ScreenName _screenName) {
    return _screenName == ScreenName::LevelComplete || _screenName == ScreenName::GameComplete ||
           _screenName == ScreenName::TimesUp || _screenName == ScreenName::LevelFail;
}

ScreenName DialogManager::currentProgressScreenName() const {
    switch (currentLevelProgress) {
        case LevelProgress::LevelComplete: return ScreenName::LevelComplete;
        case LevelProgress::GameComplete: return ScreenName::GameComplete;
        case LevelProgress::TimesUp: return ScreenName::TimesUp;
        case LevelProgress::LevelFail: return ScreenName::LevelFail;
        case LevelProgress::none: break;
    }
    return ScreenName::Gameplay;
}

}  // namespace slipway::game
