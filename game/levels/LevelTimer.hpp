#pragma once
// LevelTimer: the level countdown as the level rules and the extra-time offer use it (the level's best
// time when the level is complete, more time after the rewarded video). game/scoring's Timer, above the
// levels, implements it; GameController.timerScript holds it.
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class LevelTimer : public Behaviour {
public:
    // Records the elapsed time when it is a new best, then shows the recorded time.
    virtual void SetLevelCompleteTime() = 0;
    // Extra time: two more minutes from now.
    virtual void ResetTime() = 0;
};

}  // namespace slipway::game
