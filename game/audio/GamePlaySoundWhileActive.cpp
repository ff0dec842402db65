#include "game/audio/GamePlaySoundWhileActive.hpp"

#include "engine/core/Log.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"

namespace slipway::game {

void GamePlaySoundWhileActive::Reflect(ComponentBuilder<GamePlaySoundWhileActive>& b) {
    SLIPWAY_FIELD(b, sound);
    SLIPWAY_FIELD(b, seconds);
}

void GamePlaySoundWhileActive::Awake() {
    struct Name {
        const char* text;
        Purpose purpose;
    };
    static constexpr Name kNames[] = {{"Spray", Purpose::Spray},
                                      {"Hammer", Purpose::Hammer},
                                      {"Indicator", Purpose::Indicator},
                                      {"TreeCutting", Purpose::TreeCutting}};
    m_purpose = Purpose::None;
    for (const Name& n : kNames)
        if (sound == n.text) m_purpose = n.purpose;
    if (m_purpose == Purpose::None)
        Log::Error(
            "GamePlaySoundWhileActive on '{}': sound \"{}\" is none of Spray, Hammer, Indicator, "
            "TreeCutting; it plays nothing",
            GetObject().name(), sound);
    if (seconds < 0.0f) {
        Log::Error(
            "GamePlaySoundWhileActive on '{}': seconds {} is negative; the sound lasts while the object "
            "is active",
            GetObject().name(), seconds);
        seconds = 0.0f;
    }
}

void GamePlaySoundWhileActive::OnEnable() {
    Play(true);
    m_playing = true;
    if (seconds > 0.0f) m_stop = StartRoutine(StopLater(seconds));
}

void GamePlaySoundWhileActive::OnDisable() {
    StopRoutine(m_stop);
    // A sound that already ended stays ended: the shared tools source may be in use by something else.
    if (m_playing) Play(false);
    m_playing = false;
}

Routine GamePlaySoundWhileActive::StopLater(float after) {
    co_await WaitSeconds{after};
    Play(false);
    m_playing = false;
}

void GamePlaySoundWhileActive::Play(bool on) const {
    SoundManager* desk = SoundManager::instance.Get();
    GamePlaySoundManager* sounds = desk ? desk->gamePlaySoundManager.Get() : nullptr;
    if (!sounds) return;
    switch (m_purpose) {
        case Purpose::Spray:
            sounds->PlaySpraySound(on);
            break;
        case Purpose::Hammer:
            sounds->PlayHammerSound(on);
            break;
        case Purpose::Indicator:
            sounds->PlayIndicatorSound(on);
            break;
        case Purpose::TreeCutting:
            sounds->PlayTreeCuttingSound(on);
            break;
        case Purpose::None:
            break;
    }
}

}  // namespace slipway::game
