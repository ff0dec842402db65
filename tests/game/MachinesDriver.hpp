#pragma once
// A scripted player for the machine levels: each frame it looks at the task in progress, finds its
// target and works the current machine towards it through the virtual axes and the HUD's buttons only
// (the same inputs the on-screen controls give): it moves the tool above the target, lowers it into
// contact, works the claw, holds the welding button, and lets go when the task has ended.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/machines/arm/CollisionController.hpp"
#include "game/machines/arm/ObjectDetector.hpp"
#include "game/machines/arm/PickDropTask1.hpp"
#include "game/machines/arm/WeldingTask1Controller.hpp"
#include "game/machines/crane/CraneOperator.hpp"
#include "game/machines/lifter/LifterController.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GamplayUIController.hpp"

namespace slipway::game::test {

struct Bounds {
    Vec3 min{1e30f}, max{-1e30f};
    Vec3 Center() const { return (min + max) * 0.5f; }
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

// World bounds of an object's box colliders (its own and its active descendants'); empty when none.
inline std::optional<Bounds> ColliderBounds(const Object& o) {
    std::vector<BoxCollider*> boxes;
    o.GetComponentsInChildren<BoxCollider>(boxes);
    if (boxes.empty()) return std::nullopt;
    Bounds b;
    for (BoxCollider* box : boxes) {
        const Transform& t = box->transform();
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            b.Add(t.TransformPoint(box->center + corner * box->size));
        }
    }
    return b;
}

class MachineDriver {
public:
    explicit MachineDriver(World& world) : m_world(world) {}
    ~MachineDriver() { Release(); }

    // Writes this frame's inputs; call before each World::RunFrame.
    void Step() {
        GameController* gc = GameController::instance.Get();
        LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
        PlayerController* players = gc ? gc->m_playerController.Get() : nullptr;
        Object* task = levels ? levels->getCurrentTask() : nullptr;
        auto* config = task ? task->GetComponent<PlayerConfig>() : nullptr;
        Object* machine = players ? players->m_player() : nullptr;
        if (!task || !task->activeInHierarchy() || !config || !config->hasPlayerInitialized || !machine ||
            !machine->activeInHierarchy()) {
            Release();
            return;
        }
        if (task != m_task.Get()) {
            m_task = task;
            m_descending = false;
            Log::Info("driver: task '{}' with '{}'", task->name(), machine->name());
        }
        auto* op = machine->GetComponent<CraneOperator>();
        auto* arm = machine->GetComponent<CollisionController>();
        auto* lifter = machine->GetComponentInChildren<LifterController>();
        if (!op || !(arm || lifter) || TaskEnded(*task)) {
            Release();
            return;
        }
        if (arm)
            DriveArm(*task, *op, *arm);
        else
            DriveLifter(*task, *op, *lifter);
    }

    // What the driver saw and did last, for failure messages.
    const std::string& Status() const { return m_status; }

    // Every axis back to rest and the welding button let go.
    void Release() {
        for (const std::string& axis : m_axes) Input::ClearVirtualAxis(axis, InputState::kBotWriter);
        m_axes.clear();
        ReleaseWeld();
    }

private:
    static constexpr int kPointer = 1700;
    static constexpr float kLevelBoom = 8.0f;

    static bool TaskEnded(Object& task) {
        Object* atEnd = task.GetChild(1);
        return atEnd && atEnd->activeSelf();
    }
    static Object* FindTagged(Object& root, const std::string& tag) {
        if (!root.activeInHierarchy()) return nullptr;
        if (root.CompareTag(tag) && ColliderBounds(root)) return &root;
        for (size_t i = 0; i < root.childCount(); ++i)
            if (Object* o = FindTagged(*root.GetChild(i), tag)) return o;
        return nullptr;
    }

    void DriveArm(Object& task, CraneOperator& op, CollisionController& arm) {
        Object* target = FindTagged(task, "Parking");
        std::vector<ObjectDetector*> sensors;
        arm.gameObject().GetComponentsInChildren<ObjectDetector>(sensors);
        std::optional<Bounds> tool;
        for (ObjectDetector* s : sensors)
            if (auto b = ColliderBounds(s->gameObject())) {
                if (!tool) tool = Bounds{};
                tool->Add(b->min);
                tool->Add(b->max);
            }
        Object* jaw = arm.clawTransform.Get();
        auto* pickDrop = task.GetComponent<PickDropTask1>();
        const bool welding = task.GetComponent<WeldingTask1Controller>() != nullptr;
        if (!target || !tool) {
            Hold(op, jaw);
            return;
        }
        const Bounds goal = *ColliderBounds(*target);

        // Engaged: the machine has the target and waits for the claw or the weld; keep still.
        Object* weldButton = WeldButton();
        const bool atSeam = welding && weldButton && weldButton->activeInHierarchy();
        if (arm.isWaitingForClaw || atSeam) {
            Hold(op, jaw);
            if (jaw && pickDrop) DriveJaw(op, *jaw, pickDrop->isPickTask ? -20.0f : 25.0f);
            if (welding) PressWeld();
            return;
        }
        ReleaseWeld();
        // Approach: a claw goes in open to grab and closed (holding its part) to set down.
        if (jaw && pickDrop) DriveJaw(op, *jaw, pickDrop->isPickTask ? 25.0f : -20.0f);
        const Vec3 toolCentre = tool->Center();
        const Vec3 goalCentre = goal.Center();
        m_status = fmt::format("tool ({:.2f} {:.2f} {:.2f}) bottom {:.2f}, target ({:.2f} {:.2f} {:.2f}) top {:.2f}:",
                               toolCentre.x, toolCentre.y, toolCentre.z, tool->min.y, goalCentre.x, goalCentre.y,
                               goalCentre.z, goal.max.y);
        Vec3 e(goalCentre.x - toolCentre.x, 0.0f, goalCentre.z - toolCentre.z);
        const float clearance = 1.0f;
        // Above the target first, then down into contact; a drift while going down (the boom swings the
        // tool as it pitches) is corrected on the way unless it grows too large.
        const float drift = glm::length(e);
        if (drift < 0.3f) m_descending = true;
        if (drift > 1.0f) m_descending = false;
        e.y = m_descending ? (goal.max.y - 0.15f) - tool->min.y : (goal.max.y + clearance) - tool->min.y;
        Move(op, e, toolCentre, jaw);
    }

    void DriveLifter(Object& task, CraneOperator& op, LifterController& lifter) {
        Object* target = FindTagged(task, lifter.isPickingTask ? "PickUpObject" : "ObjectDropArea");
        auto tool = ColliderBounds(lifter.gameObject());
        if (!target || !tool) {
            Hold(op, nullptr);
            return;
        }
        const Bounds goal = *ColliderBounds(*target);
        Vec3 e = goal.Center() - tool->Center();
        // Inside the area: stay there.
        if (tool->Center().y > goal.min.y && tool->Center().y < goal.max.y) e = Vec3(0.0f);
        Move(op, e, tool->Center(), nullptr);
    }

    // Tool displacement for one frame at full positive input of a control (zero where it cannot tell).
    // `hang` is where a cable kept plumb against the boom's pitch starts: pitching the boom moves the
    // tool as much as that point, not as a rigid arm would.
    static Vec3 Effect(const Crane& c, const Vec3& tool, const Object* boom, const std::optional<Vec3>& hang) {
        const int i = c.currentArmIndex;
        if (i < 0 || size_t(i) >= c.armObjects.size()) return Vec3(0.0f);
        Object* a = c.armObjects[size_t(i)].Get();
        if (!a || !IsCoordinateAxis(c.directionAxis)) return Vec3(0.0f);
        const Transform& t = a->transform();
        Vec3 unit(0.0f);
        unit[int(c.directionAxis)] = 1.0f;
        switch (c.m_MovementType) {
            case MovementType::Translate:
                return t.TransformDirection(unit) * c.movementSpeed;
            case MovementType::Rotate: {
                Vec3 axis = t.TransformDirection(unit);
                if (c.directionAxis == CoordinateAxis::y)
                    axis = a->parent() ? a->parent()->transform().up() : math::kUp;
                const Vec3 r = (a == boom && hang ? *hang : tool) - t.position();
                return math::AngleAxis(c.movementSpeed, axis) * r - r;
            }
            case MovementType::Scale: {
                const Vec3 dir = glm::normalize(t.TransformDirection(unit));
                const Object* hook = c.HookObject.Get();
                const Vec3 end = hook ? hook->transform().position() : tool;
                const float s = t.localScale()[int(c.directionAxis)];
                return s != 0.0f ? dir * (glm::dot(end - t.position(), dir) / s) * c.movementSpeed : Vec3(0.0f);
            }
        }
        return Vec3(0.0f);
    }

    // Jacobian-transpose steps towards the wanted displacement, one control at a time in proportion.
    void Move(CraneOperator& op, const Vec3& wanted, const Vec3& tool, Object* jaw) {
        Object* boom = op.RotatingElevateObject.Get();
        std::optional<Vec3> hang;
        for (const Crane& c : op.craneParts)
            if (boom && c.m_MovementType == MovementType::Scale && !c.armObjects.empty() && c.armObjects.front())
                hang = c.armObjects.front()->transform().position();
        m_status += fmt::format(" contacts {}", op.noOfCollidingObjects);
        for (const Crane& c : op.craneParts) {
            if (jaw && !c.armObjects.empty() && c.armObjects.front().Get() == jaw) continue;
            const Vec3 d = Effect(c, tool, boom, hang);
            const float dd = glm::dot(d, d);
            float u = dd > 1e-10f ? 0.35f * glm::dot(d, wanted) / dd : 0.0f;
            // A level boom changes the reach only to second order, which stalls the steps above when the
            // rods are all in: lift a nearly level boom, and the other controls make up for it.
            if (boom && c.m_MovementType == MovementType::Rotate && !c.armObjects.empty() &&
                c.armObjects.front().Get() == boom && c.movementSpeed != 0.0f) {
                const float pitch = math::Fold180(boom->transform().localEulerAngles().x);
                if (std::abs(pitch) < kLevelBoom) u += std::clamp(-10.0f / c.movementSpeed, -0.3f, 0.3f);
            }
            u = std::clamp(u, -1.0f, 1.0f);
            if (std::abs(u) < 0.02f) u = 0.0f;
            SetAxis(c.virtualInputName, u);
        }
    }
    void Hold(CraneOperator& op, Object* jaw) {
        for (const Crane& c : op.craneParts)
            if (!(jaw && !c.armObjects.empty() && c.armObjects.front().Get() == jaw)) SetAxis(c.virtualInputName, 0.0f);
    }
    void DriveJaw(CraneOperator& op, Object& jaw, float wantedAngle) {
        for (const Crane& c : op.craneParts) {
            if (c.armObjects.empty() || c.armObjects.front().Get() != &jaw || c.movementSpeed == 0.0f) continue;
            const float a = CollisionController::GetAccurateRotation(jaw.transform().localEulerAngles().x);
            SetAxis(c.virtualInputName, std::clamp((wantedAngle - a) / c.movementSpeed, -1.0f, 1.0f));
        }
    }
    void SetAxis(const std::string& name, float value) {
        m_status += fmt::format(" {}={:.2f}", name, value);
        Input::SetVirtualAxis(name, value, InputState::kBotWriter);
        if (std::find(m_axes.begin(), m_axes.end(), name) == m_axes.end()) m_axes.push_back(name);
    }

    Object* WeldButton() const {
        DialogManager* dm = DialogManager::instance.Get();
        GamplayUIController* hud = dm ? dm->m_GamplayUIController.Get() : nullptr;
        Object* group = hud ? hud->WeldingBtnParent.Get() : nullptr;
        auto* button = group ? group->GetComponentInChildren<ui::PointerEvents>() : nullptr;
        return button ? &button->gameObject() : nullptr;
    }
    void PressWeld() {
        if (m_welding) return;
        Object* button = WeldButton();
        auto at = button ? ui::EventSystem::ScreenCenterOf(*button) : std::nullopt;
        if (!at) return;
        ui::EventSystem::For(m_world).PointerDown(kPointer, *at);
        m_weldAt = *at;
        m_welding = true;
    }
    void ReleaseWeld() {
        if (!m_welding) return;
        ui::EventSystem::For(m_world).PointerUp(kPointer, m_weldAt);
        m_welding = false;
    }

    World& m_world;
    Ref<Object> m_task;
    std::vector<std::string> m_axes;
    bool m_welding = false;
    bool m_descending = false;
    std::string m_status;
    Vec2 m_weldAt{0.0f};
};

}  // namespace slipway::game::test
