#pragma once
// Registers the consent and analytics components with the component registry.

namespace slipway::game {
void RegisterServicesComponents();
}
