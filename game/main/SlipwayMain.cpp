#include <chrono>

#include "engine/app/Application.hpp"
#include "game/GameComponents.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/bot/BotHooks.hpp"
#include "game/bot/ThumbnailShooter.hpp"
#include "game/cues/HookView.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/services/ServiceHooks.hpp"

int main(int argc, char** argv) {
    slipway::GameHooks hooks;
    hooks.registerComponents = [] { slipway::game::RegisterGameComponents(); };
    slipway::game::InstallServiceHooks(hooks);
    slipway::game::InstallBot(hooks);
    slipway::game::InstallThumbnails(hooks);
    hooks.validateContent = [](slipway::LoadReport&) { slipway::game::GameConstants::LoadLinks(); };
    auto ready = hooks.onWorldReady;
    hooks.onWorldReady = [ready](slipway::World& world, const slipway::AppOptions& options) {
        if (ready) ready(world, options);
        // The settings screen shows the hook view's choice before any level has run.
        slipway::game::HookView::TakeOverStoredChoice(world);
        // A played game hears a different first jingle each session; headless runs keep the fixed
        // seed so they stay reproducible.
        if (!options.headless)
            slipway::game::GamePlaySoundManager::SeedJingles(
                static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    };
    return slipway::Application::Main(argc, argv, hooks);
}
