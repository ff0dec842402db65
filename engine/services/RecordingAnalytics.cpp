/*
 * Counts every dependency check, even one that gets no answer.
 */
#include "engine/services/RecordingAnalytics.hpp"

#include "engine/services/MainThreadQueue.hpp"

namespace slipway {

void RecordingAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) {
    ++checks;
    if (!answer || !onAnswer) return;
    // Copied now, so changing `status` later does not alter an answer already queued.
    const DependencyStatus s = status;
    MainThreadQueue::Post([onAnswer = std::move(onAnswer), s] { onAnswer(s); });
}

}  // namespace slipway
