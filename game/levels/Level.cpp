#include "game/levels/Level.hpp"

namespace slipway::game {

// All three tests are false before the list exists and while the cursor is -1; the bounds checks also
// keep a cursor past the end slot from reading outside the list.

bool Level::areAllTasksComplete() const {
    const int L = int(m_Tasks.size());
    return L > 0 && currentTaskNo >= 0 && currentTaskNo < L && m_Tasks[size_t(currentTaskNo)] == Task::none &&
           currentTaskNo == L - 1;
}

bool Level::isLastTask() const {
    const int L = int(m_Tasks.size());
    const int next = currentTaskNo + 1;
    return L > 0 && currentTaskNo >= 0 && next < L && m_Tasks[size_t(next)] == Task::none && next == L - 1;
}

bool Level::isACharacter() const {
    const int L = int(m_Tasks.size());
    return L > 0 && currentTaskNo >= 0 && currentTaskNo < L && m_Tasks[size_t(currentTaskNo)] == Task::none &&
           currentTaskNo != L - 1;
}

}  // namespace slipway::game
