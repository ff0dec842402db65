#include "game/audio/AudioFade.hpp"

#include "engine/core/Time.hpp"
#include "game/audio/SoundManager.hpp"

namespace slipway::game {

Routine AudioFade::FadeOut(Ref<AudioSource> audioSource, float FadeTime) {
    for (;;) {
        AudioSource* s = audioSource.Get();
        if (!s) co_return;
        if (s->volume() <= 0.0f) break;
        // At rate 5 and a frame of 0.02 seconds a step is 0.1, about ten frames from 1 to 0.
        s->SetVolume(s->volume() - FadeTime * Time::deltaTime());
        co_await NextFrame{};
    }
    audioSource->Stop();
    if (SoundManager* manager = SoundManager::instance.Get()) manager->SetMaxMusicVolume(audioSource);
}

Routine AudioFade::FadeIn(Ref<AudioSource> audioSource, float FadeTime) {
    AudioSource* s = audioSource.Get();
    if (!s) co_return;
    const SoundManager* manager = SoundManager::instance.Get();
    const float target = manager ? manager->GetMaxMusicVolume(audioSource) : SoundManager::MusicVolume();
    s->Play();  // from the volume the source already has
    for (;;) {
        s = audioSource.Get();
        if (!s) co_return;
        if (s->volume() >= target) break;
        s->SetVolume(s->volume() + FadeTime * Time::deltaTime());
        co_await NextFrame{};
    }
    audioSource->SetVolume(target);
}

}  // namespace slipway::game
