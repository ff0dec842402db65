#pragma once
// AddSourceToSoundManager: registers the audio sources of its object with the scene's sound manager when
// it starts, as music or as sound effects, so they follow the volume settings and mutes.
//
// Content: on an object with one or more AudioSources. Designer field:
//   isMusic   true registers them as music, false (default) as sound effects
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class AddSourceToSoundManager : public Behaviour {
public:
    bool isMusic = false;
    // The object's audio sources in component order, collected at the start.
    std::vector<Ref<AudioSource>> m_audiosources;

    void Start() override;

    static void Reflect(ComponentBuilder<AddSourceToSoundManager>& b);

private:
    Routine RegisterWhenManagerExists();
};

}  // namespace slipway::game
