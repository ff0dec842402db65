#include "engine/services/ServicesSystem.hpp"

#include "engine/services/UrlOpener.hpp"

#include "engine/core/Time.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/DesktopAdService.hpp"
#include "engine/services/MainThreadQueue.hpp"

namespace slipway {

ServicesSystem& ServicesSystem::For(World& world) {
    if (auto* s = world.GetSystem<ServicesSystem>()) return *s;
    return world.AddSystem<ServicesSystem>();
}

void ServicesSystem::BeginFrame() {
    if (AdService* ads = Ads::Current()) ads->Tick(Time::unscaledDeltaTime());
    MainThreadQueue::RunPending();
    UrlOpener::ReapFinished();
    m_cards.Sync(GetWorld(), dynamic_cast<DesktopAdService*>(Ads::Current()));
}

}  // namespace slipway
