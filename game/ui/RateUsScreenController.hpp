#pragma once
// RateUsScreenController: the rate-us screen shown between two moments of play. Either way it returns
// to the screen the player came from; liking the game also opens its store page.
//
// Content: on the screen's root object, together with a GenericUIFunctions (its RateUs is used).
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class RateUsScreenController : public Behaviour {
public:
    void Dismiss();
    void LikeIt();

    static void Reflect(ComponentBuilder<RateUsScreenController>& b);
};

}  // namespace slipway::game
