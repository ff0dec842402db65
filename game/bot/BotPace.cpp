#include "game/bot/BotPace.hpp"

#include "engine/core/EngineContext.hpp"

namespace slipway::game {

namespace {
// Set by the run's options, so kept per engine context like the run.
struct PaceState : ContextState {
    BotPace pace;
};
}  // namespace

BotPace& BotPace::Current() {
    return CurrentContext().State<PaceState>().pace;
}

}  // namespace slipway::game
