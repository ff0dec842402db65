#pragma once
// LifterTaskConfig: tells the lifter, each time its task object is shown, whether the task picks a load
// up or sets it down and which object stands for the load (LifterController.SetTaskType).
//
// Content: on a lifter task object, beside its PlayerConfig. Designer fields:
//   lifterController   the lifter's LifterController
//   isPickingTask      pick (true) or drop (false)
//   dropAlias          pick: the load object to show on the lifter; drop: the object shown once dropped
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class LifterController;

class LifterTaskConfig : public Behaviour {
public:
    Ref<LifterController> lifterController;
    bool isPickingTask = false;
    Ref<Object> dropAlias;

    void OnEnable() override;

    static void Reflect(ComponentBuilder<LifterTaskConfig>& b);
};

}  // namespace slipway::game
