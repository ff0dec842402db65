#include "engine/app/Application.hpp"
#include "game/GameComponents.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/bot/BotHooks.hpp"
#include "game/services/ServiceHooks.hpp"

int main(int argc, char** argv) {
    slipway::GameHooks hooks;
    hooks.registerComponents = [] { slipway::game::RegisterGameComponents(); };
    slipway::game::InstallServiceHooks(hooks);
    slipway::game::InstallBot(hooks);
    hooks.validateContent = [](slipway::LoadReport&) { slipway::game::GameConstants::LoadLinks(); };
    return slipway::Application::Main(argc, argv, hooks);
}
