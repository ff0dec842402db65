/*
 * Walks through a parent's children as a sequence of patches, with one child active at a time.
 * Awake counts the children and shows the first patch; each RemoveParking call then lowers the
 * count and either shows the next patch or completes the task. The count and the index move
 * separately, so each reached patch must be reported exactly once.
 */
#include "game/machines/parking/MultipleParkingController.hpp"

#include "engine/core/Log.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"

namespace slipway::game {

void MultipleParkingController::Reflect(ComponentBuilder<MultipleParkingController>& b) {
    // A value entered for totalParkings does not last: Awake replaces it with the child count.
    SLIPWAY_FIELD(b, totalParkings);
    SLIPWAY_FIELD(b, currentRoadPatchIndex);
    SLIPWAY_FIELD(b, pileParent);
    SLIPWAY_FIELD(b, roadPatchesParent);
    SLIPWAY_METHOD(b, ActivateNextPatch);
    SLIPWAY_METHOD(b, RemoveParking);
}

void MultipleParkingController::Awake() {
    // Must be set before any patch can be reached, since RemoveParking recognises the last patch
    // by this number.
    totalParkings = int(gameObject().childCount());
    ActivateNextPatch();
}

void MultipleParkingController::ActivateNextPatch() {
    Object& self = gameObject();
    const size_t count = self.childCount();
    for (size_t i = 0; i < count; ++i) self.GetChild(i)->SetActive(int(i) == currentRoadPatchIndex);
    // Leaves the index alone when it is out of range, so neither tagging nor the increment runs.
    if (currentRoadPatchIndex < 0 || size_t(currentRoadPatchIndex) >= count) return;
    TagChild(pileParent.Get(), "pileParent", "Pile");
    TagChild(roadPatchesParent.Get(), "roadPatchesParent", "BridgePatch");
    // Moves on only after both TagChild calls, which read the index of the patch now shown.
    ++currentRoadPatchIndex;
}

// An empty parent is allowed and skipped silently; a parent with too few children is logged.
void MultipleParkingController::TagChild(Object* parent, const char* parentField, const char* tag) {
    if (!parent) return;
    if (Object* child = parent->GetChild(size_t(currentRoadPatchIndex))) {
        child->SetTag(tag);
        return;
    }
    Log::Error(
        "MultipleParkingController on '{}': {} '{}' has {} children but patch {} needs one; no object is "
        "tagged "
        "\"{}\" for it",
        gameObject().name(), parentField, parent->name(), parent->childCount(), currentRoadPatchIndex, tag);
}

void MultipleParkingController::RemoveParking() {
    // Compares the value from before the decrement. With three patches the calls see 3, 2 and 1:
    // the first two show another patch, the third completes the task.
    const int before = totalParkings--;
    if (before != 1) {
        ActivateNextPatch();
        return;
    }
    GameController* game = GameController::instance.Get();
    LevelsController* levels = game ? game->m_levelController.Get() : nullptr;
    if (!levels) {
        Log::Error(
            "MultipleParkingController on '{}': no GameController with a LevelsController; the last patch "
            "was "
            "reached but the task cannot complete",
            gameObject().name());
        return;
    }
    levels->TaskComplete(2);
}

}  // namespace slipway::game
