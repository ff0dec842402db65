#pragma once
// JsonLinesAnalytics: the desktop analytics adapter. Events are appended as JSON lines
// {"time": <seconds since 1970>, "name": "..."} to a file (analytics.jsonl in the data directory).
// The dependency check tries the file on a worker thread and answers on the main thread.
#include <mutex>
#include <string>

#include "engine/services/AnalyticsService.hpp"

namespace slipway {

class JsonLinesAnalytics : public AnalyticsService {
public:
    explicit JsonLinesAnalytics(std::string path) : m_path(std::move(path)) {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) override;
    void SetCollectionEnabled(bool enabled) override { m_enabled = enabled; }
    // Dropped while collection is off.
    void LogEvent(std::string_view name) override;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    bool m_enabled = false;
    std::mutex m_mutex;
};

}  // namespace slipway
