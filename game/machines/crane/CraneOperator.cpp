#include "game/machines/crane/CraneOperator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"

namespace slipway::game {

namespace {
// The boom's pitch is taken against this tilt of the cable at rest, so the cable hangs plumb.
constexpr float kHangingTilt = -5.246f;
}  // namespace

void CraneOperator::Reflect(ComponentBuilder<CraneOperator>& b) {
    SLIPWAY_FIELD(b, craneParts);
    SLIPWAY_FIELD(b, RotatingElevateObject);
    SLIPWAY_FIELD(b, noOfCollidingObjects);
}

void CraneOperator::Awake() {
    // Content errors are told once here; a control whose current object or limits are missing then
    // simply does not move.
    for (size_t i = 0; i < craneParts.size(); ++i) {
        const Crane& c = craneParts[i];
        const std::string where = fmt::format("CraneOperator on '{}': craneParts[{}] ('{}')",
                                              gameObject().name(), i, c.virtualInputName);
        if (c.armObjects.empty()) {
            Log::Error("{} has no armObjects; the control moves nothing", where);
            continue;
        }
        if (c.minValue.size() < c.armObjects.size() || c.maxValue.size() < c.armObjects.size())
            Log::Error(
                "{} has {} armObjects but {} minValue and {} maxValue entries; arm objects without both "
                "limits do not move",
                where, c.armObjects.size(), c.minValue.size(), c.maxValue.size());
        for (size_t k = 0; k < c.armObjects.size(); ++k)
            if (!c.armObjects[k]) Log::Error("{}: armObjects[{}] is empty; it does not move", where, k);
    }
}

void CraneOperator::Update() {
    bool anyInput = false;
    for (Crane& c : craneParts) {
        const float v = std::clamp(Input::GetAxis(c.virtualInputName), -1.0f, 1.0f);
        if (c.m_MovementType == MovementType::Translate) c.totalArms = int(c.armObjects.size());
        const int i = c.currentArmIndex;
        const bool indexOk = i >= 0 && size_t(i) < c.armObjects.size() && size_t(i) < c.minValue.size() &&
                             size_t(i) < c.maxValue.size();
        if (Object* arm = indexOk ? c.armObjects[size_t(i)].Get() : nullptr) {
            const float lo = c.minValue[size_t(i)];
            const float hi = c.maxValue[size_t(i)];
            switch (c.m_MovementType) {
                case MovementType::Scale:
                    Scale(*arm, v, c.hasDirectionChanged, c.previousDirection, lo, hi, c.movementSpeed,
                          c.directionAxis, c.shouldMaintainHookScale, c.HookObject.Get());
                    break;
                case MovementType::Translate:
                    Translate(c.currentArmIndex, c.totalArms, *arm, v, c.hasDirectionChanged,
                              c.previousDirection, lo, hi, c.movementSpeed, c.directionAxis, true);
                    break;
                case MovementType::Rotate:
                    Rotate(*arm, v, c.hasDirectionChanged, c.previousDirection, lo, hi, c.movementSpeed,
                           c.directionAxis);
                    break;
            }
        }
        // A deflected control keeps the motor running even when its step is refused.
        if (v != 0.0f) anyInput = true;
    }
    PlayCraneOperateSound(anyInput);
}

// Suppose a part moves with positive input (2) until the count becomes 1: the gate then returns
// false while the input stays positive. A negative input makes d 1, which differs from 2, so the
// flag is set and the gate opens. The flag stays set until the contacts are gone.
bool CraneOperator::PassDirectionGate(float value, bool& hasDirectionChanged, int& previousDirection) const {
    if (noOfCollidingObjects <= 0) hasDirectionChanged = false;
    if (value != 0.0f) {
        const int d = value < 0.0f ? 1 : 2;
        if (d != previousDirection) hasDirectionChanged = true;
        // Recorded without contact too, so at the first touch the gate already knows which way the
        // part was going.
        previousDirection = d;
    }
    return hasDirectionChanged || noOfCollidingObjects <= 0;
}

void CraneOperator::Rotate(Object& RotatingObject, float value, bool& hasRotateDirectionChanged,
                           int& previousRotateDirection, float minRotation, float maxRotation,
                           float rotationSpeed, CoordinateAxis directionAxis) {
    if (!PassDirectionGate(value, hasRotateDirectionChanged, previousRotateDirection)) return;
    if (!IsCoordinateAxis(directionAxis)) return;
    Transform& t = RotatingObject.transform();
    Vec3 euler = t.localEulerAngles();
    const int axis = int(directionAxis);
    float a = value * rotationSpeed + euler[axis];
    if (a > 180.0f) a -= 360.0f;
    // Refused whole: the part never creeps up to the limit.
    if (a < minRotation || a > maxRotation) return;
    euler[axis] = a;
    t.SetLocalEulerAngles(euler);
}

void CraneOperator::Translate(int& currentRodIndex, int totalArms, Object& TranslatingObject, float value,
                              bool& hasTranslateDirectionChanged, int& previousTranslateDirection,
                              float minTranslation, float maxTranslation, float translationSpeed,
                              CoordinateAxis directionAxis, bool shouldTranslate) {
    if (!PassDirectionGate(value, hasTranslateDirectionChanged, previousTranslateDirection)) return;
    if (!IsCoordinateAxis(directionAxis)) return;
    Transform& t = TranslatingObject.transform();
    const int axis = int(directionAxis);
    const float s = value * translationSpeed;
    const float a = s + t.localPosition()[axis];
    // With limits 0 to 5, a rod at 4.9 and a step of 0.2, a is 5.1: the rod stays at 4.9 and the
    // index moves on if there is another rod.
    if (minTranslation <= a && a <= maxTranslation) {
        if (shouldTranslate) {
            Vec3 step(0.0f);
            step[axis] = s;
            t.Translate(step, Space::Self);
        } else {
            Vec3 p = t.localPosition();
            p[axis] = a;
            t.SetLocalPosition(p);
        }
    }
    // A rod that would pass its limit hands over to the next rod out (or the previous one in), which
    // moves from the next frame on.
    if (a > maxTranslation && currentRodIndex < totalArms - 1)
        ++currentRodIndex;
    else if (a < minTranslation && currentRodIndex > 0)
        --currentRodIndex;
}

void CraneOperator::Scale(Object& ScalingObject, float value, bool& hasScaleDirectionChanged,
                          int& previousScaleDirection, float minScale, float maxScale, float ScalingSpeed,
                          CoordinateAxis directionAxis, bool shouldMaintainHookScale, Object* HookObject) {
    Transform& t = ScalingObject.transform();
    if (PassDirectionGate(value, hasScaleDirectionChanged, previousScaleDirection) &&
        IsCoordinateAxis(directionAxis)) {
        const int axis = int(directionAxis);
        const float a = value * ScalingSpeed + t.localScale()[axis];
        if (minScale <= a && a <= maxScale) {
            Vec3 s = t.localScale();
            s[axis] = a;
            t.SetLocalScale(s);
        }
    }
    // Every frame, moved or not: the cable follows the boom's pitch and the hook keeps its size.
    if (Object* boom = RotatingElevateObject.Get()) {
        const float p = boom->transform().localEulerAngles().x;
        const Vec3 own = t.localEulerAngles();
        t.SetLocalEulerAngles(Vec3(kHangingTilt - p, own.y, own.z));
    }
    if (shouldMaintainHookScale) MaintainHookScale(HookObject);
}

void CraneOperator::MaintainHookScale(Object* HookObject) {
    if (!HookObject) return;
    float worldY = 1.0f;
    // The walk starts at the hook itself, so its own height scale is part of the product.
    for (const Object* o = HookObject; o; o = o->parent()) worldY *= o->transform().localScale().y;
    // A flattened ancestor leaves no height to make up for.
    if (worldY == 0.0f || !std::isfinite(worldY)) return;
    Transform& t = HookObject->transform();
    Vec3 s = t.localScale();
    // A hook scaled 0.5 under a parent scaled 4 has a product of 2; 0.5 / 2 gives 0.25, and 0.25
    // times 4 is 1.
    s.y /= worldY;
    t.SetLocalScale(s);
}

// Either manager may be absent, in which case the crane works on without sound.
void CraneOperator::PlayCraneOperateSound(bool shouldPlay) {
    SoundManager* sounds = SoundManager::instance.Get();
    if (GamePlaySoundManager* gameplay = sounds ? sounds->gamePlaySoundManager.Get() : nullptr)
        gameplay->PlayCraneOperateSound(shouldPlay);
}

}  // namespace slipway::game
