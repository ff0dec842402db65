#pragma once
// Level: the task list of the level being played (one slot per child of the level object plus an end
// slot) and the cursor into it. Plain data owned by LevelsController.
#include <vector>

#include "engine/core/Object.hpp"
#include "game/levels/Task.hpp"

namespace slipway::game {

class Level {
public:
    // Empty until the list is built; once built it always ends with the end slot (none, no object).
    std::vector<Task> m_Tasks;
    std::vector<Ref<Object>> m_TaskObjects;
    int currentTaskNo = -1;

    // The cursor is on the end slot.
    bool areAllTasksComplete() const;
    // The slot after the cursor is the end slot.
    bool isLastTask() const;
    // The cursor is on a character slot: a child that names no task (or names none).
    bool isACharacter() const;
    void InitializeLevel() { currentTaskNo = -1; }
};

}  // namespace slipway::game
