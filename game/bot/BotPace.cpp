#include "game/bot/BotPace.hpp"

namespace slipway::game {

BotPace& BotPace::Current() {
    static BotPace pace;
    return pace;
}

}  // namespace slipway::game
