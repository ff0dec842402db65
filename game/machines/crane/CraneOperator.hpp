#pragma once
// CraneOperator: turns a crane-type machine's on-screen controls into motions of its parts. Every
// frame each Crane entry moves its current arm object by one step within that object's limits; while
// the arm touches the world, a part moves only once the player has reversed it.
//
// Content: on the machine's root object. Designer fields:
//   craneParts              one Crane entry per control, processed in list order
//   RotatingElevateObject   the pitching boom, or null; when set, every Scale control's object is
//                           turned against the boom's pitch so that it hangs straight
// CraneArmCollision components on the arm's trigger volumes keep noOfCollidingObjects.
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/machines/crane/Crane.hpp"

namespace slipway::game {

class CraneOperator : public Behaviour {
public:
    std::vector<Crane> craneParts;
    Ref<Object> RotatingElevateObject;
    // Contacts of the arm's trigger volumes with the world; any value <= 0 means no contact.
    int noOfCollidingObjects = 0;

    void Awake() override;
    void Update() override;

    // One step of each kind for one control's current object; the direction flag, the last direction
    // and (Translate) the rod index are the control's state, read and written here.
    void Rotate(Object& RotatingObject, float value, bool& hasRotateDirectionChanged,
                int& previousRotateDirection, float minRotation, float maxRotation, float rotationSpeed,
                CoordinateAxis directionAxis);
    // shouldTranslate: move along the object's own axis (true) or set its local position component.
    void Translate(int& currentRodIndex, int totalArms, Object& TranslatingObject, float value,
                   bool& hasTranslateDirectionChanged, int& previousTranslateDirection, float minTranslation,
                   float maxTranslation, float translationSpeed, CoordinateAxis directionAxis,
                   bool shouldTranslate);
    void Scale(Object& ScalingObject, float value, bool& hasScaleDirectionChanged,
               int& previousScaleDirection, float minScale, float maxScale, float ScalingSpeed,
               CoordinateAxis directionAxis, bool shouldMaintainHookScale, Object* HookObject);
    // Keeps the hook's world height scale at 1 whatever its ancestors' height scales are.
    void MaintainHookScale(Object* HookObject);

    static void Reflect(ComponentBuilder<CraneOperator>& b);

private:
    // The contact gate every step starts with: true when the step may move.
    bool PassDirectionGate(float value, bool& hasDirectionChanged, int& previousDirection) const;
    void PlayCraneOperateSound(bool shouldPlay);
};

}  // namespace slipway::game
