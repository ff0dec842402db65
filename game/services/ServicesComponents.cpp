/*
 * Pairs each component type with the string it is registered under, here identical to the class
 * name.
 */
#include "game/services/ServicesComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/services/AnalyticsInitialization.hpp"
#include "game/services/UserConsent.hpp"

namespace slipway::game {

void RegisterServicesComponents() {
    ComponentRegistry::Register<UserConsent>("UserConsent");
    ComponentRegistry::Register<AnalyticsInitialization>("AnalyticsInitialization");
}

}  // namespace slipway::game
