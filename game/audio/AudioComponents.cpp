#include "game/audio/AudioComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/audio/AddSliderToSoundManager.hpp"
#include "game/audio/AddSourceToSoundManager.hpp"
#include "game/audio/ButtonClickSoundController.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/GamePlaySoundWhileActive.hpp"
#include "game/audio/SoundManager.hpp"

namespace slipway::game {

void RegisterGameAudioComponents() {
    ComponentRegistry::Register<SoundManager>("SoundManager");
    ComponentRegistry::Register<GamePlaySoundManager>("GamePlaySoundManager");
    ComponentRegistry::Register<AddSourceToSoundManager>("AddSourceToSoundManager");
    ComponentRegistry::Register<AddSliderToSoundManager>("AddSliderToSoundManager");
    ComponentRegistry::Register<ButtonClickSoundController>("ButtonClickSoundController");
    ComponentRegistry::Register<GamePlaySoundWhileActive>("GamePlaySoundWhileActive");
}

}  // namespace slipway::game
