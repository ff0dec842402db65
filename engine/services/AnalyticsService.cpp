#include "engine/services/AnalyticsService.hpp"

#include "engine/core/EngineContext.hpp"

namespace slipway {
namespace {
// The service set with Use is part of an engine context.
struct AnalyticsState : ContextState {
    AnalyticsService* service = nullptr;
};
AnalyticsService*& Service() {
    return CurrentContext().State<AnalyticsState>().service;
}
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void Analytics::Use(AnalyticsService* service) {
    Service() = service;
}
AnalyticsService* Analytics::Current() {
    return Service();
}
void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) {
    if (AnalyticsService* analytics = Service()) analytics->CheckAndFixDependencies(std::move(onAnswer));
}
void Analytics::SetCollectionEnabled(bool enabled) {
    if (AnalyticsService* analytics = Service()) analytics->SetCollectionEnabled(enabled);
}
void Analytics::LogEvent(std::string_view name) {
    if (AnalyticsService* analytics = Service()) analytics->LogEvent(name);
}

}  // namespace slipway
