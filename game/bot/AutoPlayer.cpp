#include "game/bot/AutoPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/FixedLog.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/vehicles/TrackedVehicleController.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"
#include "game/bot/BotPace.hpp"
#include "game/bot/PaintBot.hpp"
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
#include "game/machines/paint/TexturePainter.hpp"
#include "game/machines/parking/ParkingController.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GamplayUIController.hpp"

namespace slipway::game {

namespace {
// Clear of the input layer's touch ids and of the event system's own click id.
constexpr int kPointer = 1700;
// Below this pitch (either way) a boom moves the tool up and down only: lift it out of there.
constexpr float kLevelBoom = 8.0f;
// Height of the tool above a target while it travels there.
constexpr float kClearance = 1.0f;
// Horizontal distance at which the tool goes down onto its target, and at which it comes up again.
constexpr float kOverTarget = 0.3f;
constexpr float kDrifted = 1.0f;
// Claw jaw angles to work towards: well past the grip (-9) and release (16) thresholds.
constexpr float kJawClosed = -20.0f;
constexpr float kJawOpen = 25.0f;

bool TaskEnded(const Object& task) {
    const Object* atEnd = task.GetChild(1);
    return atEnd && atEnd->activeSelf();
}

bool IsArmObject(const Crane& c, const Object* o) {
    return o && !c.armObjects.empty() && c.armObjects.front().Get() == o;
}

// Tool displacement for one frame at full positive input of a control (zero where it cannot tell).
// `hang` is where a cable kept plumb against the boom's pitch starts: pitching the boom moves the tool
// as much as that point, not as a rigid arm would.
Vec3 Effect(const Crane& c, const Vec3& tool, const Object* boom, const std::optional<Vec3>& hang) {
    const int i = c.currentArmIndex;
    if (i < 0 || size_t(i) >= c.armObjects.size()) return Vec3(0.0f);
    const Object* a = c.armObjects[size_t(i)].Get();
    if (!a || !IsCoordinateAxis(c.directionAxis)) return Vec3(0.0f);
    const Transform& t = a->transform();
    Vec3 unit(0.0f);
    unit[int(c.directionAxis)] = 1.0f;
    switch (c.m_MovementType) {
        case MovementType::Translate:
            return t.TransformDirection(unit) * c.movementSpeed;
        case MovementType::Rotate: {
            // A turn about the Euler y axis is a turn about the parent's up; x and z are the object's own.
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
}  // namespace

void AutoPlayer::Box::Add(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

AutoPlayer::AutoPlayer(World& world) : m_world(world) {}

AutoPlayer::~AutoPlayer() {
    Release();
}

std::optional<AutoPlayer::Box> AutoPlayer::ColliderBounds(const Object& o) {
    std::vector<BoxCollider*> boxes;
    o.GetComponentsInChildren<BoxCollider>(boxes);
    if (boxes.empty()) return std::nullopt;
    Box b;
    for (BoxCollider* box : boxes) {
        const Transform& t = box->transform();
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            b.Add(t.TransformPoint(box->center + corner * box->size));
        }
    }
    return b;
}

Object* AutoPlayer::FindTagged(Object& root, const char* tag) {
    if (!root.activeInHierarchy()) return nullptr;
    if (root.CompareTag(tag) && root.GetComponent<BoxCollider>()) return &root;
    for (size_t i = 0; i < root.childCount(); ++i)
        if (Object* o = FindTagged(*root.GetChild(i), tag)) return o;
    return nullptr;
}

Object* AutoPlayer::FindPatch(Object& root) {
    if (!root.activeInHierarchy()) return nullptr;
    if (auto* patch = root.GetComponent<ParkingController>(); patch && patch->shouldCompleteTask)
        return &root;
    for (size_t i = 0; i < root.childCount(); ++i)
        if (Object* o = FindPatch(*root.GetChild(i))) return o;
    return nullptr;
}

void AutoPlayer::NoteTask(Object* task, bool ended) {
    if (task != m_task.Get()) {
        if (Object* previous = m_task.Get(); previous && !m_taskEnded)
            FixedLog::Info("autoplay: task '{}' finished", previous->name());
        m_task = task;
        m_taskEnded = false;
        m_descending = false;
        m_readUntil = Time::timeSinceLevelLoad() + BotPace::Current().readSeconds;
        if (task) FixedLog::Info("autoplay: task '{}' started", task->name());
    }
    if (task && ended && !m_taskEnded) {
        m_taskEnded = true;
        FixedLog::Info("autoplay: task '{}' finished", task->name());
    }
}

void AutoPlayer::Step() {
    GameController* gc = GameController::instance.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    PlayerController* players = gc ? gc->m_playerController.Get() : nullptr;
    Object* task = levels ? levels->getCurrentTask() : nullptr;
    auto* config = task ? task->GetComponent<PlayerConfig>() : nullptr;
    Object* machine = players ? players->m_player() : nullptr;
    if (!task || !task->activeInHierarchy() || !config || !config->hasPlayerInitialized || !machine ||
        !machine->activeInHierarchy()) {
        if (levels && levels->m_level.areAllTasksComplete()) NoteTask(nullptr, false);
        Release();
        return;
    }
    auto* op = machine->GetComponent<CraneOperator>();
    auto* arm = machine->GetComponent<CollisionController>();
    auto* lifter = machine->GetComponentInChildren<LifterController>();
    Object* patch = FindPatch(*task);
    NoteTask(task, TaskEnded(*task));
    if (BotPace::Current().human && Time::timeSinceLevelLoad() < m_readUntil) {
        m_status = "reading the task";
        Release();
        return;
    }
    if (auto* vehicle = machine->GetComponent<WheeledVehicleController>();
        vehicle && patch && !TaskEnded(*task)) {
        m_driver.Step(*vehicle, *patch);
        m_status = m_driver.Status();
        return;
    }
    if (auto* tracks = machine->GetComponent<TrackedVehicleController>();
        tracks && patch && !TaskEnded(*task)) {
        m_tank.Drive(*tracks, *patch);
        m_status = m_tank.Status();
        return;
    }
    if (!op || TaskEnded(*task)) {
        Release();
        return;
    }
    if (auto* painter = machine->GetComponent<TexturePainter>()) {
        if (!m_paint) m_paint = std::make_unique<PaintBot>(m_world);
        m_paint->Step(*task, *op, *painter, m_status);
        return;
    }
    if (patch)
        DrivePatch(*machine, *patch, *op);
    else if (arm)
        DriveArm(*task, *op, *arm);
    else if (lifter)
        DriveLifter(*task, *op, *lifter);
    else
        Release();
}

void AutoPlayer::Release() {
    m_axes.Release();
    m_driver.Release();
    ReleaseWeld();
    if (m_paint) m_paint->Release();
    m_tank.Release();
}

void AutoPlayer::DriveArm(Object& task, CraneOperator& op, CollisionController& arm) {
    Object* target = FindTagged(task, "Parking");
    std::vector<ObjectDetector*> sensors;
    arm.gameObject().GetComponentsInChildren<ObjectDetector>(sensors);
    std::optional<Box> tool;
    for (ObjectDetector* s : sensors)
        if (auto b = ColliderBounds(s->gameObject())) {
            if (!tool) tool = Box{};
            tool->Add(b->min);
            tool->Add(b->max);
        }
    Object* jaw = arm.clawTransform.Get();
    auto* pickDrop = task.GetComponent<PickDropTask1>();
    const bool welding = task.GetComponent<WeldingTask1Controller>() != nullptr;
    if (!target || !tool) {
        m_status = "no target or no sensor";
        Hold(op, jaw);
        return;
    }
    const Box goal = *ColliderBounds(*target);

    // Engaged: the machine has the target and waits for the claw or the weld; keep still.
    Object* weldButton = WeldButton();
    const bool atSeam = welding && weldButton && weldButton->activeInHierarchy();
    if (arm.isWaitingForClaw || atSeam) {
        m_status = atSeam ? "welding" : "working the claw";
        Hold(op, jaw);
        if (jaw && pickDrop) DriveJaw(op, *jaw, pickDrop->isPickTask ? kJawClosed : kJawOpen);
        if (atSeam) PressWeld();
        return;
    }
    ReleaseWeld();
    // A claw goes in open to grab and closed (holding its part) to set down.
    if (jaw && pickDrop) DriveJaw(op, *jaw, pickDrop->isPickTask ? kJawOpen : kJawClosed);
    const Vec3 toolCentre = tool->Center();
    const Vec3 goalCentre = goal.Center();
    m_status = fmt::format(
        "tool ({:.2f} {:.2f} {:.2f}) bottom {:.2f}, target ({:.2f} {:.2f} {:.2f}) top {:.2f}:", toolCentre.x,
        toolCentre.y, toolCentre.z, tool->min.y, goalCentre.x, goalCentre.y, goalCentre.z, goal.max.y);
    // Frozen controls are usually an arm touching the yard (a wall, the ground, a tree): say so.
    if (op.noOfCollidingObjects > 0)
        m_status += fmt::format(" touching the yard ({}):", op.noOfCollidingObjects);
    Vec3 e(goalCentre.x - toolCentre.x, 0.0f, goalCentre.z - toolCentre.z);
    // Above the target first, then down into contact; a drift while going down (a boom swings the tool
    // as it pitches) is corrected on the way unless it grows too large.
    const float drift = glm::length(e);
    if (drift < kOverTarget) m_descending = true;
    if (drift > kDrifted) m_descending = false;
    e.y = m_descending ? (goal.max.y - 0.15f) - tool->min.y : (goal.max.y + kClearance) - tool->min.y;
    Move(op, e, toolCentre, jaw);
}

void AutoPlayer::DriveLifter(Object& task, CraneOperator& op, LifterController& lifter) {
    Object* target = FindTagged(task, lifter.isPickingTask ? "PickUpObject" : "ObjectDropArea");
    auto tool = ColliderBounds(lifter.gameObject());
    if (!target || !tool) {
        m_status = "no load or drop area";
        Hold(op, nullptr);
        return;
    }
    const Box goal = *ColliderBounds(*target);
    Vec3 e = goal.Center() - tool->Center();
    // Inside the area: stay there.
    if (tool->Center().y > goal.min.y && tool->Center().y < goal.max.y) e = Vec3(0.0f);
    m_status =
        fmt::format("lifter at {:.2f}, target {:.2f} … {:.2f}:", tool->Center().y, goal.min.y, goal.max.y);
    Move(op, e, tool->Center(), nullptr);
}

void AutoPlayer::DrivePatch(Object& machine, Object& patch, CraneOperator& op) {
    // The machine's part that parking patches react to carries the "Player" tag.
    std::optional<Box> tool;
    std::vector<BoxCollider*> boxes;
    machine.GetComponentsInChildren<BoxCollider>(boxes);
    for (BoxCollider* b : boxes)
        if (b->gameObject().CompareTag("Player"))
            if (auto bounds = ColliderBounds(b->gameObject())) tool = bounds;
    auto goal = ColliderBounds(patch);
    if (!tool || !goal) {
        m_status = "no part tagged Player, or a patch without a box";
        Hold(op, nullptr);
        return;
    }
    const Vec3 at = tool->Center();
    Vec3 e = goal->Center() - at;
    if (at.y > goal->min.y && at.y < goal->max.y) e.y = 0.0f;
    m_status =
        fmt::format("to the patch ({:.2f} {:.2f} {:.2f}) from ({:.2f} {:.2f} {:.2f}):", goal->Center().x,
                    goal->Center().y, goal->Center().z, at.x, at.y, at.z);
    Move(op, e, at, nullptr);
}

// Jacobian-transpose steps towards the wanted displacement, each control in proportion to its effect.
void AutoPlayer::Move(CraneOperator& op, const Vec3& wanted, const Vec3& tool, Object* jaw) {
    Object* boom = op.RotatingElevateObject.Get();
    std::optional<Vec3> hang;
    for (const Crane& c : op.craneParts)
        if (boom && c.m_MovementType == MovementType::Scale && !c.armObjects.empty() && c.armObjects.front())
            hang = c.armObjects.front()->transform().position();
    for (const Crane& c : op.craneParts) {
        if (IsArmObject(c, jaw)) continue;
        const Vec3 d = Effect(c, tool, boom, hang);
        const float dd = glm::dot(d, d);
        float u = dd > 1e-10f ? BotPace::Current().approachGain * glm::dot(d, wanted) / dd : 0.0f;
        // A level boom changes the reach only to second order, which stalls these steps when the rods are
        // all in: lift a nearly level boom, and the other controls make up for it.
        if (IsArmObject(c, boom) && c.m_MovementType == MovementType::Rotate && c.movementSpeed != 0.0f) {
            const float pitch = math::Fold180(boom->transform().localEulerAngles().x);
            if (std::abs(pitch) < kLevelBoom) u += std::clamp(-10.0f / c.movementSpeed, -0.3f, 0.3f);
        }
        u = std::clamp(u, -1.0f, 1.0f);
        if (std::abs(u) < 0.02f) u = 0.0f;
        SetAxis(c.virtualInputName, u);
    }
}

void AutoPlayer::Hold(CraneOperator& op, Object* jaw) {
    for (const Crane& c : op.craneParts)
        if (!IsArmObject(c, jaw)) SetAxis(c.virtualInputName, 0.0f);
}

void AutoPlayer::DriveJaw(CraneOperator& op, Object& jaw, float wantedAngle) {
    for (const Crane& c : op.craneParts) {
        if (!IsArmObject(c, &jaw) || c.movementSpeed == 0.0f) continue;
        const float a = CollisionController::GetAccurateRotation(jaw.transform().localEulerAngles().x);
        SetAxis(c.virtualInputName, std::clamp((wantedAngle - a) / c.movementSpeed, -1.0f, 1.0f));
    }
}

void AutoPlayer::SetAxis(const std::string& name, float value) {
    m_axes.Set(name, value, m_status);
}

Object* AutoPlayer::WeldButton() const {
    DialogManager* dm = DialogManager::instance.Get();
    GamplayUIController* hud = dm ? dm->m_GamplayUIController.Get() : nullptr;
    Object* group = hud ? hud->WeldingBtnParent.Get() : nullptr;
    auto* button = group ? group->GetComponentInChildren<ui::PointerEvents>(true) : nullptr;
    return button ? &button->gameObject() : nullptr;
}

void AutoPlayer::PressWeld() {
    if (m_welding) return;
    Object* button = WeldButton();
    auto at = button ? ui::EventSystem::ScreenCenterOf(*button) : std::nullopt;
    if (!at) return;
    ui::EventSystem::For(m_world).PointerDown(kPointer, *at);
    m_weldAt = *at;
    m_welding = true;
}

void AutoPlayer::ReleaseWeld() {
    if (!m_welding) return;
    ui::EventSystem::For(m_world).PointerUp(kPointer, m_weldAt);
    m_welding = false;
}

}  // namespace slipway::game
