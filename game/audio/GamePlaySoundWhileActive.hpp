#pragma once
// GamePlaySoundWhileActive: lets a scene object ask the gameplay sounds for one sound by purpose while
// it is active (the spray tool while the paint bay's spray is on, the indicator beep while the hand-over
// flash shows, hammer blows when a part has been set down), for at most `seconds` of game time.
//
// Content: on the object whose activation marks the moment. Designer fields:
//   sound     "Spray", "Hammer", "Indicator" or "TreeCutting"
//   seconds   how long the sound lasts after the object becomes active; 0: until it is switched off
// An unknown sound is logged at start and plays nothing; a scene without a sound desk stays silent.
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class GamePlaySoundWhileActive : public Behaviour {
public:
    std::string sound;
    float seconds = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ComponentBuilder<GamePlaySoundWhileActive>& b);

private:
    enum class Purpose { None, Spray, Hammer, Indicator, TreeCutting };
    void Play(bool on) const;
    Routine StopLater(float after);
    Purpose m_purpose = Purpose::None;
    bool m_playing = false;
    RoutineHandle m_stop;
};

}  // namespace slipway::game
