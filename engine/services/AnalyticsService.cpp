#include "engine/services/AnalyticsService.hpp"

namespace slipway {
namespace {
AnalyticsService* g_analytics = nullptr;
}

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
    g_analytics = service;
}
AnalyticsService* Analytics::Current() {
    return g_analytics;
}
void Analytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) {
    if (g_analytics) g_analytics->CheckAndFixDependencies(std::move(onAnswer));
}
void Analytics::SetCollectionEnabled(bool enabled) {
    if (g_analytics) g_analytics->SetCollectionEnabled(enabled);
}
void Analytics::LogEvent(std::string_view name) {
    if (g_analytics) g_analytics->LogEvent(name);
}

}  // namespace slipway
