#include "game/services/AnalyticsInitialization.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace slipway::game {

void AnalyticsInitialization::Reflect(ComponentBuilder<AnalyticsInitialization>& b) {
    SLIPWAY_METHOD(b, LogEvent);
    SLIPWAY_METHOD(b, InitializeAnalytics);
}

void AnalyticsInitialization::Awake() {
    Object& self = GetObject();
    if (self.parent())
        Log::Error(
            "AnalyticsInitialization on '{}': not a root object, so it cannot survive scene loads; events "
            "stop with this scene",
            self.name());
    else
        GetWorld().DontDestroyOnLoad(self);
    instance = this;
    // Nothing is sent until this component's own check has answered.
    analyticsInitialized = false;
    // The answer comes on the main thread at a later frame; this component may be gone by then.
    Ref<AnalyticsInitialization> me(this);
    Analytics::CheckAndFixDependencies([me](DependencyStatus status) {
        if (AnalyticsInitialization* alive = me.Get()) alive->OnDependencyAnswer(status);
    });
}

void AnalyticsInitialization::OnDependencyAnswer(DependencyStatus status) {
    dependencyStatus = status;
    if (status == DependencyStatus::Available) {
        InitializeAnalytics();
        return;
    }
    FixedLog::Error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
}

void AnalyticsInitialization::InitializeAnalytics() {
    // Collection is switched on before the flag is set, because LogEvent starts forwarding events
    // as soon as it sees the flag.
    Analytics::SetCollectionEnabled(true);
    analyticsInitialized = true;
}

void AnalyticsInitialization::LogEvent(const std::string& info) {
    if (!analyticsInitialized) return;
    Analytics::LogEvent(info);
    // The event's name alone on an error line: part of the game's output, as FixedLog says.
    FixedLog::Error("{}", info);
}

}  // namespace slipway::game
