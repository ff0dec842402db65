#pragma once
// RecordingAnalytics: a deterministic analytics adapter for tests. The dependency check answers with
// `status` at the start of the next frame (or never, if `answer` is false); events are kept in order.
#include <string>
#include <vector>

#include "engine/services/AnalyticsService.hpp"

namespace slipway {

class RecordingAnalytics : public AnalyticsService {
public:
    DependencyStatus status = DependencyStatus::Available;
    bool answer = true;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) override;
    void SetCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void LogEvent(std::string_view name) override { events.emplace_back(name); }

    bool collectionEnabled = false;
    int checks = 0;
    std::vector<std::string> events;
};

}  // namespace slipway
