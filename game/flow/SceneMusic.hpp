#pragma once
// SceneMusic: what the scene flow asks of the sound desk: the music fades out as the scene changes.
// game/audio's SoundManager, above the flow, implements it.
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class SceneMusic : public Behaviour {
public:
    // The first desk to wake; empty once it is destroyed. Set together with SoundManager::instance.
    static inline Ref<SceneMusic> instance;

    virtual void FadeOutMusic() = 0;
};

}  // namespace slipway::game
