#include "game/bot/MenuBot.hpp"

#include <fmt/format.h>

#include "engine/core/FixedLog.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/ServicesSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/flow/SceneController.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/LevelMenuController.hpp"

namespace slipway::game {

namespace {
// The scenes in build order.
constexpr int kSplash = 0;
constexpr int kMainMenu = 1;
constexpr int kLevelSelection = 2;
constexpr int kBriefing = 3;
constexpr int kGameplay = 4;

bool Shown(const Object* o) {
    return o && o->activeInHierarchy();
}

// The gameplay screens the bot tells apart, level ends first (their screen may come up over the HUD).
constexpr ScreenName kGameplayScreens[] = {
    ScreenName::GameComplete,         ScreenName::LevelComplete, ScreenName::LevelFail, ScreenName::TimesUp,
    ScreenName::TimesUpRewardedVideo, ScreenName::Pause,         ScreenName::Objective, ScreenName::Gameplay};
}  // namespace

MenuBot::MenuBot(World& world) : m_world(world) {}

bool MenuBot::HandleAdCard(World& world, float& shownSince) {
    const ServicesSystem* services = world.GetSystem<ServicesSystem>();
    Object* card = services ? services->AdCards().Shown() : nullptr;
    if (!Shown(card)) {
        shownSince = -1.0f;
        return false;
    }
    const float now = Time::unscaledTime();
    if (shownSince < 0.0f) {
        shownSince = now;
        FixedLog::Info("autoplay: an ad card covers the screen ({})", card->name());
        return true;
    }
    if (now - shownSince < kReadSeconds) return true;
    // Pressed like a player: if it stays up, another look and another press.
    shownSince = now;
    Object* close = card->Find(std::string("Panel/") + DesktopAdCards::kCloseButtonName);
    if (!close) {
        FixedLog::Error("autoplay: the ad card '{}' has no close button", card->name());
        return true;
    }
    FixedLog::Info("autoplay: closing the ad card");
    ui::EventSystem::For(world).Click(*close);
    return true;
}

void MenuBot::Step() {
    if (m_outcome) return;
    m_playing = false;
    const int scene = SceneManager::For(m_world).activeSceneIndex();
    if (scene != m_scene) {
        m_scene = scene;
        // Forgetting the last screen makes the first one in the new scene count as fresh, even if
        // it is the same kind as before, as when one level follows another.
        m_screenSeen = -1;
        Wait(kReadSeconds);
    }
    // Comes before the scene's own step, so that no button underneath the card is pressed.
    if (HandleAdCard(m_world, m_cardSince)) {
        Note("closing an ad card");
        return;
    }
    switch (scene) {
        case kSplash:
            InSplash();
            break;
        case kMainMenu:
            InMainMenu();
            break;
        case kLevelSelection:
            InLevelSelection();
            break;
        case kBriefing:
            InBriefing();
            break;
        case kGameplay:
            InGameplay();
            break;
        default:
            Note(fmt::format("scene {}: no way on from here", scene));
            break;
    }
    // Playing is exempt, because its status text stays the same for a whole level. Elsewhere, an
    // unchanged text means that neither waiting nor pressing has led anywhere.
    if (!m_outcome && !m_playing && Time::unscaledTime() - m_statusSince > kStuckSeconds)
        End(1, fmt::format("stuck for {:.0f} s: {}", kStuckSeconds, m_status));
}

void MenuBot::InSplash() {
    if (Shown(m_world.FindByPath("Consent/ConsentDialog")))
        Press("Consent/ConsentDialog/Panel/AgreeButton", "agreeing to the consent question");
    else
        Note("splash: waiting for the main menu");
}

void MenuBot::InMainMenu() {
    if (Shown(m_world.FindByPath("Canvas/MainMenuScreen")))
        Press("Canvas/MainMenuScreen/PlayButton", "main menu: play");
    else
        Note("main menu: waiting for the menu screen");
}

void MenuBot::InLevelSelection() {
    LevelMenuController* menu = m_world.FindObjectOfType<LevelMenuController>();
    if (!menu || menu->LevelsUnlocked() < 1) {
        Note("level selection: waiting for the menu");
        return;
    }
    // The count of unlocked levels is also the number of the highest one, so the bot goes for the
    // newest level. It moves one card per press: with 5 unlocked and card 3 selected, it presses
    // next twice.
    const int target = menu->LevelsUnlocked();
    const int selected = menu->Selected();
    if (selected < target) {
        Press(menu->NextLevelButton.Get(),
              fmt::format("level selection: to the next card (level {})", selected + 1));
        return;
    }
    if (selected > target) {
        Press(menu->PrevLevelButton.Get(),
              fmt::format("level selection: to the previous card (level {})", selected - 1));
        return;
    }
    // Pressed once the row has slid into place, as a player waits for the card to come to the middle.
    const Object* row = menu->content.Get();
    // The row's resting x for the selected card: 0 for level 1, minus two card spacings for level
    // 3. The comparison is exact, so a row still on its way counts as sliding.
    const float centred = float(selected - 1) * -LevelMenuController::kCardSpacing;
    if (row && row->transform().localPosition().x != centred) {
        Note(fmt::format("level selection: sliding to level {}", selected));
        return;
    }
    // The level is noted only when the click reached the button; a press still waiting its turn
    // returns false.
    if (Press(menu->NextButton.Get(), fmt::format("level selection: start level {}", selected)))
        m_level = selected;
}

void MenuBot::InBriefing() {
    // The controller's number takes over from the one chosen on the selection screen; without a
    // controller the old number stays.
    if (const SceneController* sc = SceneController::instance.Get()) m_level = sc->currentLevel;
    if (Shown(m_world.FindByPath("Canvas/ObjectiveScreen")))
        Press("Canvas/ObjectiveScreen/OkButton", fmt::format("briefing of level {}: ok", m_level));
    else
        Note(fmt::format("briefing: loading level {}", m_level));
}

void MenuBot::InGameplay() {
    if (const SceneController* sc = SceneController::instance.Get()) m_level = sc->currentLevel;
    DialogManager* dm = DialogManager::instance.Get();
    std::optional<ScreenName> screen;
    for (ScreenName name : kGameplayScreens)
        if (dm && Shown(dm->GetScreenObject(name))) {
            screen = name;
            break;
        }
    if (!screen) {
        Note("gameplay: waiting for a screen");
        return;
    }
    const bool fresh = int(*screen) != m_screenSeen;
    if (fresh) {
        m_screenSeen = int(*screen);
        Wait(kReadSeconds);
        switch (*screen) {
            case ScreenName::LevelComplete:
                FixedLog::Info("autoplay: level {} completed", m_level);
                break;
            case ScreenName::GameComplete:
                FixedLog::Info("autoplay: level {} completed; the game is complete", m_level);
                break;
            case ScreenName::TimesUpRewardedVideo:
                FixedLog::Info("autoplay: level {}: the time is up", m_level);
                break;
            case ScreenName::TimesUp:
            case ScreenName::LevelFail:
                FixedLog::Info("autoplay: level {} failed", m_level);
                break;
            case ScreenName::Gameplay:
                FixedLog::Info("autoplay: playing level {}", m_level);
                break;
            default:
                break;
        }
    }
    if (*screen == ScreenName::Gameplay) {
        m_playing = true;
        Note(fmt::format("playing level {}", m_level));
        return;
    }
    Object* shown = dm->GetScreenObject(*screen);
    switch (*screen) {
        case ScreenName::LevelComplete:
            Press(shown->Find("NextButton"), fmt::format("level {} complete: next level", m_level));
            break;
        case ScreenName::GameComplete:
            // After a look, so that the screen's own steps (its analytics event) have run.
            if (Time::unscaledTime() >= m_nextAt)
                End(0, fmt::format("game complete after level {}", m_level));
            break;
        case ScreenName::TimesUpRewardedVideo:
            Press(shown->Find("CloseButton"),
                  fmt::format("level {}: declining the extra-time offer", m_level));
            break;
        case ScreenName::TimesUp:
        case ScreenName::LevelFail:
            if (Time::unscaledTime() >= m_nextAt) End(1, fmt::format("level {} failed", m_level));
            break;
        case ScreenName::Pause:
            Press(shown->Find("ResumeButton"), fmt::format("level {}: resume", m_level));
            break;
        case ScreenName::Objective:
            Press(shown->Find("OkButton"), fmt::format("level {}: objective ok", m_level));
            break;
        default:
            break;
    }
}

bool MenuBot::Press(const char* path, const std::string& what) {
    return Press(m_world.FindByPath(path), what);
}

bool MenuBot::Press(Object* widget, const std::string& what) {
    if (!Shown(widget)) {
        Note("waiting for the button of: " + what);
        return false;
    }
    if (Time::unscaledTime() < m_nextAt) {
        Note(what);
        return false;
    }
    Note(what);
    FixedLog::Info("autoplay: {}", what);
    const bool reached = ui::EventSystem::For(m_world).Click(*widget);
    Wait(kReadSeconds);
    return reached;
}

void MenuBot::Wait(float seconds) {
    m_nextAt = Time::unscaledTime() + seconds;
}

void MenuBot::Note(const std::string& status) {
    // Repeating a text leaves its start time alone. A text first noted at 5 s and repeated every
    // frame still counts from 5 s, which is what the stuck check in Step measures. Pressing the
    // same button in vain therefore counts as no progress too.
    if (status == m_status) return;
    m_status = status;
    m_statusSince = Time::unscaledTime();
}

void MenuBot::End(int code, const std::string& why) {
    m_outcome = code;
    m_playing = false;
    if (code == 0)
        FixedLog::Info("autoplay: run over: {}", why);
    else
        FixedLog::Error("autoplay: run over: {}", why);
}

}  // namespace slipway::game
