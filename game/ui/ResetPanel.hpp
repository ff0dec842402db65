#pragma once
// ResetPanel: a panel whose component an animation switches off at its end; switching the component
// off always hides the panel's object as well.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class ResetPanel : public Behaviour {
public:
    void OnDisable() override;

    static void Reflect(ComponentBuilder<ResetPanel>& b);
};

}  // namespace slipway::game
