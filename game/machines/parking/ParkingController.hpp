#pragma once
// ParkingController: on a parking patch with a trigger volume. When the player's vehicle drives in, it
// may hide the patch and, when the patch counts for the task, advances its sequence or completes the
// task at once.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class MultipleParkingController;

class ParkingController : public Behaviour {
public:
    // Deactivate the patch's own object when the player's vehicle enters it.
    bool shouldHidePointer = false;
    // Reaching this patch counts for the task.
    bool shouldCompleteTask = false;
    // The sequence the patch belongs to (own object or nearest ancestor), found when created; empty for a
    // stand-alone patch.
    Ref<MultipleParkingController> m_MultipleParkingController;

    void Awake() override;
    // Only colliders on objects tagged "Player" count; entry alone is enough.
    void OnTriggerEnter(Component& other) override;

    static void Reflect(ComponentBuilder<ParkingController>& b);
};

}  // namespace slipway::game
