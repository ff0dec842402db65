#pragma once
// CollisionController: what an arm machine (magnet, claw, welding) does when a sensor at its tool
// touches a target tagged "Parking": pick the part up (once every hook touches it), set it down on its
// place, run the claw and welding sequences, show the player's instructions and end the task.
//
// Content: on the arm machine's root object, with ObjectDetector sensors on or below it. The task
// object in progress says what to do: PickDropTask1 (pick or drop) or WeldingTask1Controller. Designer
// fields:
//   pickObjectParent    attachment point under the tool; a picked part becomes its child
//   totalHooks          sensors that must touch a part before it is picked (a two-hook magnet: 2)
//   WeldingParticles    sparks, shown only while welding
//   totalWeldingTime    seconds of welding a seam needs
//   clawTransform       the claw's jaw: open above 16 degrees of local x, closed below -9
// Targets carry a ParkingAnim (their glow and off-screen pointer), ended when the target is used.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class GameController;
class GameplayHud;
class PickDropTask1;
class PlayerConfig;
class PlayerController;
class WeldingTask1Controller;

class CollisionController : public Behaviour {
public:
    Ref<GameController> gameController;
    Ref<Object> pickObjectParent;
    // The part carried or worked on; after a drop, the placed target.
    Ref<Object> shipPart;
    int totalHooks = 1;
    int currentHookCount = 0;
    Ref<Object> WeldingParticles;
    float totalWeldingTime = 3.0f;
    float currentWeldingTime = 0.0f;
    // Welding switched on with the HUD's welding button (the HUD writes it).
    bool shouldWeld = false;
    bool isWelding = false;
    RoutineHandle WeldingRoutine;
    Ref<Object> clawTransform;
    bool isWaitingForClaw = false;
    RoutineHandle ClawRoutine;
    Ref<GameplayHud> m_GamplayUIController;
    Ref<PlayerController> m_playerController;

    void Start() override;

    // A sensor's trigger volume met (or left) another collider; `collision` is that collider.
    void TriggerDetected(Component& collision);
    void TriggerAway(Component& collision);

    void PickObject(Object& _object);
    void DropObject(Object& _object);
    // Ends the used target's glow and pointer and takes its tag away, so it cannot trigger again.
    void ResetShipPart();
    // An angle read in 0 … 360 as -180 … 180.
    static float GetAccurateRotation(float value);

    // The marker components of the level's current task object, or null where it has none.
    PickDropTask1* PickDropTaskScriptInstance() const;
    WeldingTask1Controller* WeldingTaskControllerInstance() const;
    PlayerConfig* PlayerConfigScriptInstance() const;

    static void Reflect(ComponentBuilder<CollisionController>& b);

private:
    Object* CurrentTask() const;
    bool IsClawMachine() const;
    void EndCurrentTask();
    void Notify(const char* text);

    void StartClawRoutine(Object& target);
    void StopClawRoutine();
    Routine Claw(Ref<Object> target);
    void StartWeldingRoutine();
    void StopWeldingRoutine();
    Routine Welding();
    void PlayWeldingSound(bool shouldPlay);
};

}  // namespace slipway::game
