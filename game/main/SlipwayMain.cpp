#include "engine/app/Application.hpp"
#include "game/GameComponents.hpp"

int main(int argc, char** argv) {
    slipway::GameHooks hooks;
    hooks.registerComponents = [] { slipway::game::RegisterGameComponents(); };
    return slipway::Application::Main(argc, argv, hooks);
}
