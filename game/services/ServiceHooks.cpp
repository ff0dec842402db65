/*
 * Chains two start-up hooks: the first binds a command-line flag, the second loads the link
 * settings and, with the flag set, marks the desktop ad service as having no rewarded video.
 */
#include "game/services/ServiceHooks.hpp"

#include <memory>

#include "engine/core/Log.hpp"
#include "engine/services/DesktopAdService.hpp"
#include "game/flow/GameConstants.hpp"

namespace slipway::game {

void InstallServiceHooks(GameHooks& hooks) {
    // Both closures outlive this call, so they share ownership of the flag: parsing writes it and
    // the world-ready step reads it later.
    auto noRewardedVideo = std::make_shared<bool>(false);

    CommandLine::Extend extend = hooks.extendCommandLine;
    hooks.extendCommandLine = [extend, noRewardedVideo](CLI::App& app) {
        if (extend) extend(app);
        app.add_flag("--no-rewarded-video", *noRewardedVideo,
                     "the desktop ad stand-in has no rewarded video to offer, as when offline");
    };

    auto ready = hooks.onWorldReady;
    hooks.onWorldReady = [ready, noRewardedVideo](World& world, const AppOptions& app) {
        if (ready) ready(world, app);
        GameConstants::LoadLinks();
        if (!*noRewardedVideo) return;
        // The cast gives null for another ad service or for none, and the option then changes
        // nothing.
        if (auto* desk = dynamic_cast<DesktopAdService*>(Ads::Current())) {
            desk->rewardedAvailable = false;
            Log::Info("ads: rewarded videos are unavailable in this run (--no-rewarded-video)");
        }
    };
}

}  // namespace slipway::game
