/*
 * Collects callbacks under a mutex and runs them in posting order, one batch at a time.
 */
#include "engine/services/MainThreadQueue.hpp"

namespace slipway {

std::mutex& MainThreadQueue::Mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& MainThreadQueue::Pending() {
    static std::vector<std::function<void()>> v;
    return v;
}

void MainThreadQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(Mutex());
    Pending().push_back(std::move(fn));
}

size_t MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        if (Pending().empty()) return 0;
        // Taking the batch out lets callbacks run unlocked: one that calls Post does not deadlock,
        // and its new entry waits for the next run.
        batch.swap(Pending());
    }
    for (auto& fn : batch) fn();
    return batch.size();
}

}  // namespace slipway
