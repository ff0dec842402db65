#include "game/machines/lifter/LifterController.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"

namespace slipway::game {

void LifterController::Reflect(ComponentBuilder<LifterController>& b) {
    SLIPWAY_FIELD(b, isPickingTask);
    SLIPWAY_FIELD(b, pickUpObject);
    SLIPWAY_FIELD(b, dropAlias);
    SLIPWAY_FIELD(b, childDropObjects);
}

void LifterController::SetTaskType(bool _isPickingTask, Object* _dropAlias) {
    isPickingTask = _isPickingTask;
    dropAlias = _dropAlias;
}

void LifterController::OnTriggerEnter(Component& other) {
    GameController* gc = GameController::instance.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    Object* task = levels ? levels->getCurrentTask() : nullptr;
    if (task && m_reportedTask.Get() == task) return;

    Object& entered = other.gameObject();
    if (isPickingTask && entered.CompareTag("PickUpObject")) {
        pickUpObject = &entered;
        entered.SetTag("Untagged");
        for (const Ref<Object>& load : childDropObjects) {
            entered.SetActive(false);
            if (Object* o = load.Get()) o->SetActive(o == dropAlias.Get());
        }
        CompleteTask();
    } else if (!isPickingTask && entered.CompareTag("ObjectDropArea")) {
        for (const Ref<Object>& load : childDropObjects)
            if (Object* o = load.Get()) o->SetActive(false);
        if (Object* placed = dropAlias.Get()) placed->SetActive(true);
        FixedLog::Info("aaaaaaaaaaaaaaaa");
        CompleteTask();
    }
}

void LifterController::CompleteTask() {
    GameController* gc = GameController::instance.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    if (!levels) {
        Log::Error(
            "LifterController on '{}': no GameController with a LevelsController; the task end is not "
            "reported",
            gameObject().name());
        return;
    }
    m_reportedTask = levels->getCurrentTask();
    levels->StartRoutine(levels->WaitTaskComplete(0.0f));
}

}  // namespace slipway::game
