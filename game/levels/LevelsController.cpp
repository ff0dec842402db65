#include "game/levels/LevelsController.hpp"

#include <algorithm>
#include <limits>

#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/Prefs.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/flow/GameplayHud.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"
#include "game/flow/ScreenRequests.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelStars.hpp"
#include "game/levels/LevelTimer.hpp"

namespace slipway::game {

void LevelsController::Start() {
    m_dialogManager = ScreenRequests::instance;
    if (SceneController* sc = SceneController::instance.Get()) {
        currentLevel = sc->currentLevel;
    } else {
        Log::Error("LevelsController on '{}': no SceneController in the scene; playing level 1",
                   gameObject().name());
        currentLevel = 1;
    }

    Object& container = gameObject();
    bool found = false;
    for (size_t i = 0; i < container.childCount(); ++i) {
        Object* lv = container.GetChild(i);
        if (currentLevel == int(i) + 1) {
            BuildTaskList(*lv);
            lv->SetActive(true);
            found = true;
        } else {
            lv->SetActive(false);
        }
    }
    if (!found)
        Log::Error(
            "LevelsController on '{}': level {} has no level object (the container has {} children); no task "
            "starts",
            container.name(), currentLevel, container.childCount());
    ChangeTask();
}

// Gives each child a slot and adds an end slot: children naming PickTask, no kind and DropTask
// become PickTask, none, DropTask, none. The inner none is a character slot, told from the end
// slot only by its position. A child that names no kind keeps its active state.
void LevelsController::BuildTaskList(Object& lv) {
    static const Task kKinds[] = {Task::none,     Task::PlayerMoveTask, Task::PickTask,
                                  Task::DropTask, Task::WeldTask,       Task::PaintTask};
    const size_t C = lv.childCount();
    m_level.m_Tasks.assign(C + 1, Task::none);
    m_level.m_TaskObjects.assign(C + 1, Ref<Object>());
    m_level.InitializeLevel();
    for (size_t k = 0; k < C; ++k) {
        Object* child = lv.GetChild(k);
        m_level.m_TaskObjects[k] = child;
        // The lowest-numbered kind named anywhere in the child's name wins.
        for (Task kind : kKinds) {
            if (child->name().find(TaskText(kind)) != std::string::npos) {
                m_level.m_Tasks[k] = kind;
                child->SetActive(false);
                break;
            }
        }
    }
    m_level.m_Tasks[C] = Task::none;
}

int LevelsController::totalLevels() const {
    return int(gameObject().childCount());
}

// Null before the first task starts, when no list was built, and on the end slot, which holds no
// object.
Object* LevelsController::getCurrentTask() const {
    const int n = m_level.currentTaskNo;
    if (n < 0 || n >= int(m_level.m_TaskObjects.size())) return nullptr;
    return m_level.m_TaskObjects[size_t(n)].Get();
}

void LevelsController::TaskComplete(float delay) {
    StartRoutine(WaitTaskComplete(delay));
}

Routine LevelsController::WaitTaskComplete(float delay) {
    co_await WaitSeconds{delay};
    // A report that arrives after the level was completed changes nothing.
    if (m_level.areAllTasksComplete()) co_return;
    if (m_level.isLastTask()) {
        ChangeTask();
        co_return;
    }
    ScreenRequests* dm = m_dialogManager.Get();
    GameplayHud* hud = dm ? dm->Hud().Get() : nullptr;
    if (!hud) {
        Log::Error(
            "LevelsController: no GamplayUIController under the DialogManager to show the blink panel; "
            "starting the next task at once");
        ChangeTask();
        co_return;
    }
    // A step of the level is done: the achievement chime marks the hand-over.
    if (SoundManager* sounds = SoundManager::instance.Get())
        if (GamePlaySoundManager* gameplay = sounds->gamePlaySoundManager.Get())
            gameplay->SetAchievementSound();
    hud->EnableBlinkPanel();
}

void LevelsController::ChangeTask() {
    // No level object for currentLevel (reported at start), or the level is already complete.
    if (m_level.m_Tasks.empty() || m_level.areAllTasksComplete()) return;
    if (m_levelFailed) {
        Log::Info("LevelsController: level {} has failed; the task end does not count", currentLevel);
        return;
    }
    // Steps over character slots and leaves their objects as they are. With PickTask, none,
    // DropTask, none, the first call goes from -1 to 0; the second turns object 0 off, passes slot
    // 1 and stops at 2; the third turns object 2 off and stops at 3, the end slot. The test for -1
    // keeps the first call from indexing before the list.
    do {
        if (m_level.currentTaskNo != -1 && !m_level.isACharacter())
            if (Object* done = m_level.m_TaskObjects[size_t(m_level.currentTaskNo)].Get())
                done->SetActive(false);
        ++m_level.currentTaskNo;
    } while (m_level.isACharacter());

    if (m_level.areAllTasksComplete()) {
        LevelComplete();
        return;
    }
    if (Object* next = m_level.m_TaskObjects[size_t(m_level.currentTaskNo)].Get()) next->SetActive(true);
}

// A level already complete cannot be failed any more. Otherwise the flag makes ChangeTask return
// early from then on, so the level cannot complete either.
bool LevelsController::FailLevel() {
    if (isLevelComplete()) return false;
    m_levelFailed = true;
    return true;
}

void LevelsController::LevelComplete() {
    const int levels = totalLevels();
    if (Prefs::GetInt(PrefKeys::LevelsUnlocked) < currentLevel + 1 && currentLevel < levels)
        Prefs::SetInt(PrefKeys::LevelsUnlocked, currentLevel + 1);

    const ScreenName screen = currentLevel == levels ? ScreenName::GameComplete : ScreenName::LevelComplete;
    if (ScreenRequests* dm = m_dialogManager.Get())
        dm->ActivateScreen(screen, levelCompleteWaitTime);
    else
        Log::Error("LevelsController: no DialogManager in the scene; the {} screen cannot be shown",
                   ScreenNameText(screen));

    shouldShowLevelCompleteStars = currentLevel != levels;

    GameController* gc = GameController::instance.Get();
    if (LevelStars* stars = gc ? gc->gameObject().GetComponentInChildren<LevelStars>() : nullptr)
        stars->SaveStars();
    else
        Log::Error("LevelsController: no StarController under the GameController; the stars are not saved");

    AwardCash(GameConstants::cashReward);

    if (LevelTimer* timer = gc ? gc->timerScript.Get() : nullptr)
        timer->SetLevelCompleteTime();
    else
        Log::Error("LevelsController: GameController has no timerScript; the level time is not recorded");
}

void LevelsController::AwardCash(int reward) {
    const int before = Prefs::GetInt(PrefKeys::PlayerCash);
    // Saturating: a stored total near the int maximum (edited, or earned over a very long time) stays at
    // the maximum instead of wrapping negative. A reward never lowers the total.
    const long long sum = (long long)before + (long long)std::max(reward, 0);
    const int after = int(std::min<long long>(sum, std::numeric_limits<int>::max()));
    if (after > before) Prefs::SetInt(PrefKeys::PlayerCash, after);
}

void LevelsController::Reflect(ComponentBuilder<LevelsController>& b) {
    // Whole seconds from 1 s to a day: the timer turns them into an int of seconds left.
    SLIPWAY_FIELD(b, levelTime).Range(1, 86400);
    SLIPWAY_FIELD(b, currentLevel);
    SLIPWAY_FIELD(b, shouldShowLevelCompleteStars);
    SLIPWAY_METHOD(b, TaskComplete);
    SLIPWAY_METHOD(b, ChangeTask);
}

}  // namespace slipway::game
