#pragma once
// LevelStars: the level's stars as the level rules hand them over when the level is complete.
// game/scoring's StarController, above the levels, implements it, on the GameController's object or
// below it.
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class LevelStars : public Behaviour {
public:
    // Stores the level's stars and lights the earned ones on the level-complete screen.
    virtual void SaveStars() = 0;
};

}  // namespace slipway::game
