#pragma once
// AudioFade: the music fade routines. The rate is in volume units per second of game time, so a fade
// stands still while the game is paused.
#include "engine/audio/AudioSource.hpp"
#include "engine/routines/Routine.hpp"

namespace slipway::game {

class AudioFade {
public:
    AudioFade() = delete;

    // Lowers the volume to 0, stops the source, then puts its volume back to its music level
    // (SoundManager::instance) for the next time it plays.
    static Routine FadeOut(Ref<AudioSource> audioSource, float FadeTime);
    // Starts the source from its beginning in silence and raises it to its music level.
    static Routine FadeIn(Ref<AudioSource> audioSource, float FadeTime);
};

}  // namespace slipway::game
