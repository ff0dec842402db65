#pragma once
// AnalyticsInitialization: brings the analytics service up when the game starts and reports the level
// events ("dorvane" + level + "started" / "completed" / "failed") from then on. It survives scene
// loads; events before the service's dependency check has answered Available are dropped.
//
// Content: on a root object of the splash scene.
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/ContextRef.hpp"
#include "engine/routines/Behaviour.hpp"
#include "engine/services/AnalyticsService.hpp"

namespace slipway::game {

class AnalyticsInitialization : public Behaviour {
public:
    // The newest component; it takes the slot when it is created.
    static inline ContextRef<AnalyticsInitialization> instance;
    // The analytics service is ready: events are sent only while this is true.
    static inline bool analyticsInitialized = false;

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    void Awake() override;

    void LogEvent(const std::string& info);
    void InitializeAnalytics();

    static void Reflect(ComponentBuilder<AnalyticsInitialization>& b);

private:
    void OnDependencyAnswer(DependencyStatus status);
};

}  // namespace slipway::game
