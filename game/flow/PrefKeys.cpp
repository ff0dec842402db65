/*
 * Builds the per-level setting keys without padding or separator: level 12 gives "StarLevel12" and
 * "levelTimeValue12".
 */
#include "game/flow/PrefKeys.hpp"

namespace slipway::game {

std::string PrefKeys::StarLevel(int level) {
    return StarLevelPrefix + std::to_string(level);
}

std::string PrefKeys::levelTimeValue(int level) {
    return levelTimeValuePrefix + std::to_string(level);
}

}  // namespace slipway::game
