#pragma once
// LifterController: the lifter's own pick and drop: its trigger volume meets an object tagged
// "PickUpObject" (pick mode) or a drop area tagged "ObjectDropArea" (drop mode), shows the matching load
// on the lifter and completes the task at once.
//
// Content: on the lifter's object that carries its trigger volume. Designer field:
//   childDropObjects   the load objects on the lifter, one per kind of load, hidden but the one carried
// The mode and dropAlias come from SetTaskType (a task's LifterTaskConfig calls it).
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class LifterController : public Behaviour {
public:
    bool isPickingTask = false;
    Ref<Object> pickUpObject;
    // Pick mode: the load object to show on the lifter. Drop mode: the object shown once dropped.
    Ref<Object> dropAlias;
    std::vector<Ref<Object>> childDropObjects;

    void SetTaskType(bool _isPickingTask, Object* _dropAlias);
    void OnTriggerEnter(Component& other) override;

    static void Reflect(ComponentBuilder<LifterController>& b);

private:
    void CompleteTask();

    // The task object whose completion this lifter has reported: a task completes once, however often
    // the lifter passes through its drop area.
    Ref<Object> m_reportedTask;
};

}  // namespace slipway::game
