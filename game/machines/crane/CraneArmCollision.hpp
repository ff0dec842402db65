#pragma once
// CraneArmCollision: counts the contacts of one of the arm's trigger volumes with the world (objects on
// the "WorldCollision", "Ground" and "Trees" layers) into its machine's CraneOperator.
//
// Content: on an object with a trigger collider, on the machine's root object or below the object
// carrying the CraneOperator.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class CraneOperator;

class CraneArmCollision : public Behaviour {
public:
    // Own object first, then the nearest ancestor with one; found when the component is created.
    Ref<CraneOperator> craneOperator;

    void Awake() override;
    void OnTriggerEnter(Component& other) override;
    void OnTriggerExit(Component& other) override;

    static void Reflect(ComponentBuilder<CraneArmCollision>& b);

private:
    static bool IsWorldCollision(const Object& other);
};

}  // namespace slipway::game
