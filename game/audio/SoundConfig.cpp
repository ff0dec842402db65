/*
 * Lists a register entry's two fields for the engine's reflection.
 */
#include "game/audio/SoundConfig.hpp"

namespace slipway::game {

void SoundConfig::Reflect(TypeBuilder<SoundConfig>& b) {
    SLIPWAY_FIELD(b, m_AudioSource);
    SLIPWAY_FIELD(b, maxVolume);
}

}  // namespace slipway::game
