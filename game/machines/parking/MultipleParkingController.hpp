#pragma once
// MultipleParkingController: on the parent of a sequence of parking patches; shows them one at a time
// in child order (tagging the pile and bridge patch that go with the shown one) and completes the task
// two seconds after the last one has been reached.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class MultipleParkingController : public Behaviour {
public:
    // Patches still to be reached; the number of children once the component is created.
    int totalParkings = 0;
    // The next child to show.
    int currentRoadPatchIndex = 0;
    // Children in patch order: the piles and the bridge patches, one per patch. Either may be left empty
    // when the sequence has none.
    Ref<Object> pileParent;
    Ref<Object> roadPatchesParent;

    void Awake() override;

    // Shows the child at currentRoadPatchIndex and hides the others, tags its pile "Pile" and its bridge
    // patch "BridgePatch", and moves the index on. Past the last child it only hides every patch.
    void ActivateNextPatch();
    // A patch of the sequence was reached: the next one is shown, or after the last the task completes.
    void RemoveParking();

    static void Reflect(ComponentBuilder<MultipleParkingController>& b);

private:
    void TagChild(Object* parent, const char* parentField, const char* tag);
};

}  // namespace slipway::game
