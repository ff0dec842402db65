#pragma once
// AnalyticsService: checks (and may repair) its dependencies asynchronously, then collects events by
// name. `Analytics` is the static facade; with no service set, checks never answer and events vanish.
#include <functional>
#include <string>
#include <string_view>

namespace slipway {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // The answer arrives later, on the main thread (through MainThreadQueue).
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name) = 0;
};

class Analytics {
public:
    static void Use(AnalyticsService* service);
    static AnalyticsService* Current();
    static void CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer);
    static void SetCollectionEnabled(bool enabled);
    static void LogEvent(std::string_view name);
};

}  // namespace slipway
