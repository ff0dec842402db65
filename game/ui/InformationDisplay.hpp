#pragma once
// InformationDisplay: shows one of its object's direct children, picked at random each time it is
// shown (tips, hints), and hides the others.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class InformationDisplay : public Behaviour {
public:
    void OnEnable() override;

    static void Reflect(ComponentBuilder<InformationDisplay>& b);
};

}  // namespace slipway::game
