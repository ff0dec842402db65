#include "game/machines/arm/CollisionController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/GameplayHud.hpp"
#include "game/flow/ScreenRequests.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/machines/arm/PickDropTask1.hpp"
#include "game/machines/arm/WeldingTask1Controller.hpp"

namespace slipway::game {

namespace {
// The claw's jaw angle (local x, folded to -180 … 180): above this it has let go ...
constexpr float kClawOpen = 16.0f;
// ... and below this it grips.
constexpr float kClawClosed = -9.0f;

// The target's glow, found by its registered name: it belongs to the parking targets' own code.
Component* FindParkingAnim(const Object& target) {
    for (size_t i = 0; i < target.componentCount(); ++i) {
        Component* c = target.GetComponentAt(i);
        // Type() is checked before its name is read. The first match wins, and null means the
        // target carries no glow.
        if (c->Type() && c->Type()->name == "ParkingAnim") return c;
    }
    return nullptr;
}
}  // namespace

void CollisionController::Reflect(ComponentBuilder<CollisionController>& b) {
    SLIPWAY_FIELD(b, pickObjectParent);
    SLIPWAY_FIELD(b, shipPart);
    SLIPWAY_FIELD(b, totalHooks);
    SLIPWAY_FIELD(b, currentHookCount);
    SLIPWAY_FIELD(b, WeldingParticles);
    SLIPWAY_FIELD(b, totalWeldingTime);
    SLIPWAY_FIELD(b, currentWeldingTime);
    SLIPWAY_FIELD(b, shouldWeld);
    SLIPWAY_FIELD(b, isWelding);
    SLIPWAY_FIELD(b, clawTransform);
    SLIPWAY_FIELD(b, isWaitingForClaw);
    SLIPWAY_METHOD(b, ResetShipPart);
}

void CollisionController::Start() {
    gameController = GameController::instance;
    if (ScreenRequests* dm = ScreenRequests::instance.Get()) m_GamplayUIController = dm->Hud();
    if (GameController* gc = gameController.Get()) m_playerController = gc->m_playerController;
    if (!gameController)
        Log::Error("CollisionController on '{}': no GameController in the scene; no task is recognised",
                   gameObject().name());
    if (!m_GamplayUIController)
        Log::Error(
            "CollisionController on '{}': no DialogManager with a GamplayUIController; no instructions or "
            "welding bar are shown",
            gameObject().name());
}

// Makes angles comparable with the signed claw limits: 350 becomes -10, while 16 and exactly 180
// stay as they are.
float CollisionController::GetAccurateRotation(float value) {
    return value > 180.0f ? value - 360.0f : value;
}

// Asked again on each use instead of being stored, because the answer changes when the level
// advances.
Object* CollisionController::CurrentTask() const {
    GameController* gc = gameController.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    return levels ? levels->getCurrentTask() : nullptr;
}

PickDropTask1* CollisionController::PickDropTaskScriptInstance() const {
    Object* task = CurrentTask();
    return task ? task->GetComponent<PickDropTask1>() : nullptr;
}

WeldingTask1Controller* CollisionController::WeldingTaskControllerInstance() const {
    Object* task = CurrentTask();
    return task ? task->GetComponent<WeldingTask1Controller>() : nullptr;
}

PlayerConfig* CollisionController::PlayerConfigScriptInstance() const {
    Object* task = CurrentTask();
    return task ? task->GetComponent<PlayerConfig>() : nullptr;
}

// False when there is no PlayerController, in which case contacts take the ordinary path that
// finishes at once.
bool CollisionController::IsClawMachine() const {
    PlayerController* players = m_playerController.Get();
    return players && players->isPlayerEqualTo(PlayerName::ClawArmMachine);
}

void CollisionController::EndCurrentTask() {
    if (PlayerConfig* config = PlayerConfigScriptInstance()) {
        config->EndTask();
        return;
    }
    Object* task = CurrentTask();
    Log::Error(
        "CollisionController on '{}': the task in progress ({}) has no PlayerConfig; the task end is not "
        "reported",
        gameObject().name(), task ? "'" + task->name() + "'" : std::string("none"));
}

void CollisionController::Notify(const char* text) {
    if (GameplayHud* hud = m_GamplayUIController.Get()) hud->SetGPNotification(text);
}

void CollisionController::TriggerDetected(Component& collision) {
    Object& target = collision.gameObject();
    // The tag also marks a target as unused: ResetShipPart changes it, so a finished target is
    // ignored from then on.
    if (!target.CompareTag("Parking")) return;

    if (PickDropTask1* task = PickDropTaskScriptInstance()) {
        const bool claw = IsClawMachine();
        if (task->isPickTask) {
            ++currentHookCount;
            // With totalHooks 2, the first contact makes the count 1 and only prompts, and the
            // second makes it 2 and picks; with 1, the first contact is enough.
            if (currentHookCount < totalHooks) {
                Notify("NOW BRING THE OTHER HOOK TO PICK THE OBJECT");
                return;
            }
            if (claw)
                StartClawRoutine(target);
            else
                PickObject(target);
        } else {
            if (claw)
                StartClawRoutine(target);
            else
                DropObject(target);
        }
        // The claw finishes in its routine, once the player has worked the jaw.
        if (!claw) {
            Log::Info("XXXX");
            // The tag is cleared before the end is reported. The level advances only a second
            // later, and a target still tagged could finish the same task again in that time.
            ResetShipPart();
            EndCurrentTask();
        }
    }

    if (WeldingTaskControllerInstance()) {
        shipPart = &target;
        // The old routine is stopped first so that two never add welding time side by side.
        // currentWeldingTime is kept, so welding broken off by a lost contact resumes from the
        // time already reached.
        StopWeldingRoutine();
        StartWeldingRoutine();
    }
}

void CollisionController::TriggerAway(Component& collision) {
    Object& target = collision.gameObject();
    if (!target.CompareTag("Parking")) return;

    if (PickDropTask1* task = PickDropTaskScriptInstance(); task && task->isPickTask) --currentHookCount;
    if (WeldingTaskControllerInstance()) {
        StopWeldingRoutine();
        if (GameplayHud* hud = m_GamplayUIController.Get()) hud->ResetWelding(false);
    }
    if (IsClawMachine()) StopClawRoutine();
}

void CollisionController::PickObject(Object& _object) {
    // Stored before the attachment point is checked, because the callers run ResetShipPart next
    // and it needs the target even when nothing could be attached.
    shipPart = &_object;
    Log::Info("shipPart:{}", _object.name());
    Object* attach = pickObjectParent.Get();
    if (!attach) {
        Log::Error("CollisionController on '{}': pickObjectParent is not set; '{}' stays where it is",
                   gameObject().name(), _object.name());
        return;
    }
    _object.SetParent(attach, true);
    // Local values are relative to the parent, so they are set after SetParent; zero puts the part
    // exactly on the attachment point.
    _object.transform().SetLocalPosition(Vec3(0.0f));
    if (IsClawMachine()) _object.transform().SetLocalEulerAngles(Vec3(180.0f, 0.0f, 0.0f));
}

void CollisionController::DropObject(Object& _object) {
    // ResetShipPart leaves shipPart set, so it still holds the part carried since the pick. That
    // part is destroyed and the drop target takes its place; the comparison keeps a target that is
    // itself the carried part from being destroyed.
    if (Object* carried = shipPart.Get(); carried && carried != &_object) GetWorld().Destroy(*carried);
    shipPart = &_object;
    currentHookCount = 0;
    // The placed copy leaves the task's scenery, which is hidden when the task ends.
    _object.SetParent(nullptr, true);
}

void CollisionController::ResetShipPart() {
    Object* part = shipPart.Get();
    if (!part) {
        Log::Error("CollisionController on '{}': no ship part to reset", gameObject().name());
        return;
    }
    Component* anim = FindParkingAnim(*part);
    Log::Info("parkingAnim:{}", anim ? fmt::format("{} (ParkingAnim)", part->name()) : std::string("null"));
    // A build without the glow has nothing to end: the tag alone keeps the target from triggering again.
    if (anim)
        anim->HandleMessage("ResetAnim");
    else if (ComponentRegistry::Find("ParkingAnim"))
        Log::Error(
            "CollisionController on '{}': target '{}' has no ParkingAnim; its glow and pointer stay, its tag "
            "is cleared",
            gameObject().name(), part->name());
    part->SetTag("Untagged");
}

void CollisionController::StartClawRoutine(Object& target) {
    // A new contact replaces the waiting routine, so only the latest target can be grabbed or
    // released.
    StopClawRoutine();
    // The routine outlives this call, so the target is handed over as a Ref that the loop resolves
    // again each frame.
    ClawRoutine = StartRoutine(Claw(Ref<Object>(&target)));
}

void CollisionController::StopClawRoutine() {
    isWaitingForClaw = false;
    if (ClawRoutine) {
        StopRoutine(ClawRoutine);
        ClawRoutine = {};
    }
}

Routine CollisionController::Claw(Ref<Object> target) {
    isWaitingForClaw = true;
    const auto jawAngle = [this] {
        Object* jaw = clawTransform.Get();
        return jaw ? GetAccurateRotation(jaw->transform().localEulerAngles().x) : 0.0f;
    };
    if (!clawTransform)
        Log::Error(
            "CollisionController on '{}': clawTransform is not set; the claw can neither grab nor release",
            gameObject().name());
    {
        const float a = jawAngle();
        PickDropTask1* task = PickDropTaskScriptInstance();
        if (a <= kClawOpen && task && !task->isPickTask)
            Notify("RELEASE OBJECT FROM CLAW");
        else if (a >= kClawClosed && task && task->isPickTask)
            Notify("GRAB OBJECT WITH CLAW");
        Log::Info("0000000000000");
    }
    while (isWaitingForClaw) {
        Log::Info("111111111111111");
        const float a = jawAngle();
        PickDropTask1* task = PickDropTaskScriptInstance();
        Object* part = target.Get();
        if (task && part && !task->isPickTask && a > kClawOpen) {
            Log::Info("222222222222222");
            DropObject(*part);
            ResetShipPart();
            EndCurrentTask();
            isWaitingForClaw = false;
        } else if (task && part && task->isPickTask && a < kClawClosed) {
            Log::Info("33333333333333");
            PickObject(*part);
            ResetShipPart();
            EndCurrentTask();
            isWaitingForClaw = false;
        }
        co_await NextFrame{};
    }
}

void CollisionController::StartWeldingRoutine() {
    WeldingRoutine = StartRoutine(Welding());
}

void CollisionController::StopWeldingRoutine() {
    isWelding = false;
    // A stopped routine gets no further frame in which to switch off its sparks and sound, so both
    // are ended here.
    if (Object* sparks = WeldingParticles.Get()) sparks->SetActive(false);
    PlayWeldingSound(false);
    if (WeldingRoutine) {
        StopRoutine(WeldingRoutine);
        WeldingRoutine = {};
    }
}

Routine CollisionController::Welding() {
    isWelding = true;
    GameplayHud* hud = m_GamplayUIController.Get();
    if (hud) hud->ResetWelding(true);
    for (;;) {
        hud = m_GamplayUIController.Get();
        if (Object* sparks = WeldingParticles.Get()) sparks->SetActive(shouldWeld);
        PlayWeldingSound(shouldWeld);
        if (shouldWeld) {
            currentWeldingTime += Time::deltaTime();
            if (hud) hud->DoWelding(currentWeldingTime, totalWeldingTime);
            if (currentWeldingTime >= totalWeldingTime) {
                currentWeldingTime = 0.0f;
                ResetShipPart();
                if (hud) hud->ResetWelding(false);
                EndCurrentTask();
            }
        }
        // Finished or not, it idles here until a contact ends or replaces it.
        co_await NextFrame{};
    }
}

void CollisionController::PlayWeldingSound(bool shouldPlay) {
    // Both managers are optional; without either one, welding goes on silently.
    SoundManager* sounds = SoundManager::instance.Get();
    if (GamePlaySoundManager* gameplay = sounds ? sounds->gamePlaySoundManager.Get() : nullptr)
        gameplay->PlayWeldingSound(shouldPlay);
}

}  // namespace slipway::game
