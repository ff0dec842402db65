#include "game/machines/arm/ObjectDetector.hpp"

#include "engine/core/Log.hpp"
#include "game/machines/arm/CollisionController.hpp"

namespace slipway::game {

void ObjectDetector::Reflect(ComponentBuilder<ObjectDetector>&) {}

void ObjectDetector::Start() {
    collisionController = gameObject().GetComponentInParent<CollisionController>();
    if (!collisionController)
        Log::Error(
            "ObjectDetector on '{}': no CollisionController on this object or above it; its contacts are "
            "ignored",
            gameObject().name());
}

void ObjectDetector::OnTriggerEnter(Component& other) {
    if (CollisionController* cc = collisionController.Get()) cc->TriggerDetected(other);
}

void ObjectDetector::OnTriggerExit(Component& other) {
    if (CollisionController* cc = collisionController.Get()) cc->TriggerAway(other);
}

}  // namespace slipway::game
