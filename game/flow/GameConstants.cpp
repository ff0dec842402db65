#include "game/flow/GameConstants.hpp"

#include "engine/services/UrlOpener.hpp"
#include "engine/store/Prefs.hpp"
#include "game/flow/PrefKeys.hpp"

namespace slipway::game {

void GameConstants::RateUs() {
    UrlOpener::Open(kGameStoreUrl);
    Prefs::SetInt(PrefKeys::RateUs, 1);
}

void GameConstants::MoreAppsLink() {
    UrlOpener::Open(kDeveloperStoreUrl);
}

}  // namespace slipway::game
