#pragma once
// ObjectDetector: a sensor at an arm machine's tool; it passes the entries and exits of its trigger
// volume to the machine's CollisionController.
//
// Content: on an object with a trigger collider, on or below the object carrying the CollisionController.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class CollisionController;

class ObjectDetector : public Behaviour {
public:
    // Own object first, then the nearest ancestor with one; found when the component starts.
    Ref<CollisionController> collisionController;

    void Start() override;
    void OnTriggerEnter(Component& other) override;
    void OnTriggerExit(Component& other) override;

    static void Reflect(ComponentBuilder<ObjectDetector>& b);
};

}  // namespace slipway::game
