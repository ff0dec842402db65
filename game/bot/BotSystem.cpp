#include "game/bot/BotSystem.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/ui/DialogManager.hpp"

namespace slipway::game {

namespace {
// The gameplay scene's build index.
constexpr int kGameplayScene = 4;

bool ScreenShown(DialogManager& dm, ScreenName name) {
    Object* o = dm.GetScreenObject(name);
    return o && o->activeInHierarchy();
}
}  // namespace

BotSystem& BotSystem::For(World& world) {
    if (BotSystem* s = Find(world)) return *s;
    return world.AddSystem<BotSystem>();
}

BotSystem* BotSystem::Find(World& world) {
    return world.GetSystem<BotSystem>();
}

// Inputs held in the old scene are let go, but the player object itself stays for the next one.
void BotSystem::OnSceneCleared() {
    if (m_player) m_player->Release();
}

std::optional<int> BotSystem::Outcome() const {
    // A MenuBot exists only when no level was chosen, so m_outcome, which belongs to a chosen
    // level, is never hidden by it.
    if (m_menus) return m_menus->Outcome();
    return m_outcome;
}

void BotSystem::BeginFrame() {
    if (level && !m_levelSet) EnterLevel();
    if (level && m_levelSet) WatchOutcome();
    if (!autoplay) return;
    if (!m_player) m_player = std::make_unique<AutoPlayer>(GetWorld());
    bool play = !m_outcome;
    if (!level) {
        if (!m_menus) m_menus = std::make_unique<MenuBot>(GetWorld());
        m_menus->Step();
        play = m_menus->Playing();
    } else if (MenuBot::HandleAdCard(GetWorld(), m_cardSince)) {
        play = false;
    }
    if (play)
        m_player->Step();
    else
        m_player->Release();
}

void BotSystem::EnterLevel() {
    World& world = GetWorld();
    SceneManager& scenes = SceneManager::For(world);
    if (scenes.activeSceneIndex() != kGameplayScene) {
        if (!m_switching) {
            Log::Info("{}: going to level {}", autoplay ? "autoplay" : "--level", *level);
            scenes.LoadScene(kGameplayScene);
            m_switching = true;
        }
        return;
    }
    // This frame's starts have not run yet: the level controller still reads the level to play.
    SceneController* sc = SceneController::instance.Get();
    GameController* gc = GameController::instance.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    if (!sc || !levels) {
        Log::Error(
            "autoplay: the gameplay scene has no SceneController or level controller; level {} cannot be "
            "played",
            *level);
        m_outcome = 1;
        m_levelSet = true;
        return;
    }
    if (*level > levels->totalLevels()) {
        // A bad command line, like any other: exit 2, without playing anything.
        Log::Error("--level {}: the game has {} levels (1 to {})", *level, levels->totalLevels(),
                   levels->totalLevels());
        m_outcome = kBadLevelExit;
        m_levelSet = true;
        return;
    }
    sc->currentLevel = *level;
    m_levelSet = true;
    FixedLog::Info("autoplay: level {}", *level);
}

void BotSystem::WatchOutcome() {
    if (m_outcome) return;
    DialogManager* dm = DialogManager::instance.Get();
    if (!dm) return;
    if (ScreenShown(*dm, ScreenName::LevelComplete) || ScreenShown(*dm, ScreenName::GameComplete)) {
        m_outcome = 0;
        FixedLog::Info("autoplay: level {} completed", *level);
    } else if (ScreenShown(*dm, ScreenName::LevelFail) || ScreenShown(*dm, ScreenName::TimesUp) ||
               ScreenShown(*dm, ScreenName::TimesUpRewardedVideo)) {
        m_outcome = 1;
        FixedLog::Info("autoplay: level {} failed", *level);
    }
}

}  // namespace slipway::game
