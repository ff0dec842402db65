#pragma once
// BotHooks: the bot's command-line options (--autoplay, --level N) and its place in the run, added to
// the game's Application hooks.
#include "engine/app/Application.hpp"

namespace slipway::game {

// Adds the options and the hooks; hooks already set are kept and run first.
void InstallBot(GameHooks& hooks);

}  // namespace slipway::game
