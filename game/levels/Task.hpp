#pragma once
// Task: the kinds of task a child of a level object can be named after. The kind is read from the
// child's name; sequencing only tells none (a character slot or the end slot) from the rest.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class Task : int {
    none = 0,
    PlayerMoveTask = 1,
    PickTask = 2,
    DropTask = 3,
    WeldTask = 4,
    PaintTask = 5,
};

// The value's name ("PickTask"), or "?" for a number outside the enumeration.
const char* TaskText(Task task);

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::Task> {
    static std::vector<EnumValue> Get();
};
