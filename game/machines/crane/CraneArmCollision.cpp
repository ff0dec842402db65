#include "game/machines/crane/CraneArmCollision.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Layers.hpp"
#include "game/machines/crane/CraneOperator.hpp"

namespace slipway::game {

void CraneArmCollision::Reflect(ComponentBuilder<CraneArmCollision>&) {}

void CraneArmCollision::Awake() {
    craneOperator = gameObject().GetComponentInParent<CraneOperator>();
    if (!craneOperator)
        Log::Error(
            "CraneArmCollision on '{}': no CraneOperator on this object or above it; its contacts are not "
            "counted",
            gameObject().name());
}

// Enter and exit must use the same test, or the counter would drift away from the real number of
// contacts.
bool CraneArmCollision::IsWorldCollision(const Object& other) {
    const int layer = other.layer();
    return layer == Layers::NameToLayer("WorldCollision") || layer == Layers::NameToLayer("Ground") ||
           layer == Layers::NameToLayer("Trees");
}

void CraneArmCollision::OnTriggerEnter(Component& other) {
    if (CraneOperator* op = craneOperator.Get(); op && IsWorldCollision(other.gameObject()))
        ++op->noOfCollidingObjects;
}

void CraneArmCollision::OnTriggerExit(Component& other) {
    if (CraneOperator* op = craneOperator.Get(); op && IsWorldCollision(other.gameObject()))
        --op->noOfCollidingObjects;
}

}  // namespace slipway::game
