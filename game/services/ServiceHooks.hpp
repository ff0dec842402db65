#pragma once
// ServiceHooks: the services' part of a run: the content settings of the addresses are read at start,
// --ads nofill|cards chooses how the desktop ad stand-in answers (see DesktopAdService),
// and --no-rewarded-video makes the desktop ad stand-in answer that it has no video (as an ad network
// does offline), so the game's "no video" paths can be seen and tried.
#include "engine/app/Application.hpp"

namespace slipway::game {

// Adds the option and the start-up step; hooks already set are kept and run first.
void InstallServiceHooks(GameHooks& hooks);

}  // namespace slipway::game
