/*
 * Holds the text of each Task value twice, in a name and number table for the type information and
 * in a switch that returns the text, so a new kind of task needs an entry in both.
 */
#include "game/levels/Task.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::Task>::Get() {
    return {{"none", 0},     {"PlayerMoveTask", 1}, {"PickTask", 2},
            {"DropTask", 3}, {"WeldTask", 4},       {"PaintTask", 5}};
}

namespace slipway::game {

const char* TaskText(Task task) {
    switch (task) {
        case Task::none:
            return "none";
        case Task::PlayerMoveTask:
            return "PlayerMoveTask";
        case Task::PickTask:
            return "PickTask";
        case Task::DropTask:
            return "DropTask";
        case Task::WeldTask:
            return "WeldTask";
        case Task::PaintTask:
            return "PaintTask";
    }
    return "?";
}

}  // namespace slipway::game
