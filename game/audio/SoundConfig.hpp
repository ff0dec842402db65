#pragma once
// SoundConfig: one entry of the sound manager's registers: a source and the full volume it was designed
// with, which the volume settings scale.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

struct SoundConfig {
    Ref<AudioSource> m_AudioSource;
    // The source's volume at the volume settings' full value; its actual volume is this times the setting.
    float maxVolume = 1.0f;

    static void Reflect(TypeBuilder<SoundConfig>& b);
};

}  // namespace slipway::game
