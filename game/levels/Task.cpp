#include "game/levels/Task.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::Task>::Get() {
    return {{"none", 0},     {"PlayerMoveTask", 1}, {"PickTask", 2},
            {"DropTask", 3}, {"WeldTask", 4},       {"PaintTask", 5}};
}

namespace slipway::game {

const char* TaskText(Task task) {
    return EnumText(task);
}

}  // namespace slipway::game
