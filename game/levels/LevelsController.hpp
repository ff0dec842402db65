#pragma once
// LevelsController: turns the current level's children into a task list when the gameplay scene
// starts, shows one task object at a time and completes the level after the last task (unlock, stars,
// cash, best time, level-end screen).
//
// Content: on the level container, a descendant of the GameController object, with StarController (a
// LevelStars) on the same object. Its children are the levels in order (one per selectable level, 9 in the
// game); a level's children are its tasks in order, named after Task values ("PickTask", "DropTask 1"),
// authored inactive. Children naming no task (characters, props) are left as authored. Designer field:
//   levelTime   time limit of each level in seconds, entry 0 for level 1
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/levels/Level.hpp"

namespace slipway::game {

class ScreenRequests;

class LevelsController : public Behaviour {
public:
    int currentLevel = 0;
    Level m_level;
    std::vector<float> levelTime;
    bool shouldShowLevelCompleteStars = false;
    Ref<ScreenRequests> m_dialogManager;

    void Start() override;

    // One per child of the level container.
    int totalLevels() const;
    // The object of the task in progress, or null outside a task slot.
    Object* getCurrentTask() const;

    // A task reached its goal; the level advances `delay` seconds (game time) later.
    void TaskComplete(float delay);
    Routine WaitTaskComplete(float delay);
    // Moves to the next task (skipping character slots), or completes the level after the last one.
    // Does nothing once the level has failed.
    void ChangeTask();
    // The level is lost (its fail screen is on its way): no later task end advances or completes it, so
    // a failed level never stores an unlock, stars or cash. Refused (false) once the level is complete.
    bool FailLevel();
    bool isLevelFailed() const { return m_levelFailed; }
    bool isLevelComplete() const { return !m_level.m_Tasks.empty() && m_level.areAllTasksComplete(); }

    // Adds a level's reward to the stored "PlayerCash", saturating at the int maximum.
    static void AwardCash(int reward);
    static void Reflect(ComponentBuilder<LevelsController>& b);

private:
    void BuildTaskList(Object& level);
    void LevelComplete();

    // Delay before the level-end screen; always 0, not a designer setting.
    float levelCompleteWaitTime = 0;
    bool m_levelFailed = false;
};

}  // namespace slipway::game
