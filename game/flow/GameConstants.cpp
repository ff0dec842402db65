#include "game/flow/GameConstants.hpp"

#include "engine/core/Log.hpp"
#include "engine/store/Prefs.hpp"
#include "game/flow/PrefKeys.hpp"

namespace slipway::game {

namespace {
// engine/services has no URL opener yet; the address is logged so the action stays visible in a run.
void OpenUrl(const char* url) { Log::Info("open address: {}", url); }
}  // namespace

void GameConstants::RateUs() {
    OpenUrl(kGameStoreUrl);
    Prefs::SetInt(PrefKeys::RateUs, 1);
}

void GameConstants::MoreAppsLink() { OpenUrl(kDeveloperStoreUrl); }

}  // namespace slipway::game
