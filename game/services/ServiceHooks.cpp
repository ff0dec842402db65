#include "game/services/ServiceHooks.hpp"

#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/services/DesktopAdService.hpp"
#include "game/flow/GameConstants.hpp"

namespace slipway::game {

void InstallServiceHooks(GameHooks& hooks) {
    auto noRewardedVideo = std::make_shared<bool>(false);
    auto adsMode = std::make_shared<std::string>("nofill");

    CommandLine::Extend extend = hooks.extendCommandLine;
    hooks.extendCommandLine = [extend, noRewardedVideo, adsMode](CommandLineOptions& line) {
        if (extend) extend(line);
        line.Flag("--no-rewarded-video", *noRewardedVideo,
                  "the desktop ad stand-in has no rewarded video to offer, as when offline");
        line.Text("--ads", *adsMode,
                  "desktop ads: nofill (default; interstitials are not filled, an accepted reward shows a "
                  "short BONUS card) or cards (stand-in ad cards, for trying the ad moments)")
            .OneOf({"nofill", "cards"});
    };

    auto ready = hooks.onWorldReady;
    hooks.onWorldReady = [ready, noRewardedVideo, adsMode](World& world, const AppOptions& app) {
        if (ready) ready(world, app);
        GameConstants::LoadLinks();
        auto* desk = dynamic_cast<DesktopAdService*>(Ads::Current());
        if (!desk) return;
        desk->showCards = *adsMode == "cards";
        if (desk->showCards) Log::Info("ads: the desktop stand-in shows its ad cards (--ads cards)");
        if (!*noRewardedVideo) return;
        desk->rewardedAvailable = false;
        Log::Info("ads: rewarded videos are unavailable in this run (--no-rewarded-video)");
    };
}

}  // namespace slipway::game
