#include "game/audio/AddSourceToSoundManager.hpp"

#include "game/audio/SoundManager.hpp"

namespace slipway::game {

void AddSourceToSoundManager::Reflect(ComponentBuilder<AddSourceToSoundManager>& b) {
    SLIPWAY_FIELD(b, isMusic);
}

void AddSourceToSoundManager::Start() {
    std::vector<AudioSource*> sources;
    GetObject().GetComponents<AudioSource>(sources);
    m_audiosources.assign(sources.begin(), sources.end());
    StartRoutine(RegisterWhenManagerExists());
}

Routine AddSourceToSoundManager::RegisterWhenManagerExists() {
    // The scene's manager may not have woken yet; it registers as soon as it has.
    while (!SoundManager::instance) co_await NextFrame{};
    SoundManager& manager = *SoundManager::instance;
    for (const Ref<AudioSource>& source : m_audiosources) {
        if (isMusic)
            manager.AddNewMusicAudioSource(source);
        else
            manager.AddNewAudioSource(source);
    }
}

}  // namespace slipway::game
