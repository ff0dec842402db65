#pragma once
// AutoPlayer: plays the task in progress through the inputs a player has: it finds the task's target,
// works the current machine's crane controls (virtual axes) to bring the tool above it and down into
// contact, works the claw, holds the HUD's welding button, and lets everything go when the task ends.
// Tasks it knows: the crane, arm-machine and lifter pick, drop and weld tasks, parking patches that a
// crane's hook can reach or a wheeled vehicle (DriveBot) or a tracked vehicle (TankBot) can drive
// into, and (through PaintBot) the paint crane's painting tasks. On any other task it keeps its hands
// off.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathUtil.hpp"
#include "engine/core/Ref.hpp"
#include "game/bot/BotAxes.hpp"
#include "game/bot/DriveBot.hpp"
#include "game/bot/TankBot.hpp"

namespace slipway {
class Object;
class World;
}  // namespace slipway

namespace slipway::game {

class CollisionController;
class CraneOperator;
class LifterController;
class PaintBot;
struct Crane;

class AutoPlayer {
public:
    explicit AutoPlayer(World& world);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // This frame's inputs; call once a frame before the game's components run.
    void Step();
    // Every axis back to rest and the welding button let go.
    void Release();
    // What it saw and did last, for failure messages.
    const std::string& Status() const { return m_status; }

private:
    struct Box {
        Vec3 min{1e30f}, max{-1e30f};
        Vec3 Center() const { return (min + max) * 0.5f; }
        void Add(const Vec3& p);
    };
    // World bounds of an object's box colliders (its own and its active descendants').
    static std::optional<Box> ColliderBounds(const Object& o);
    static Object* FindTagged(Object& root, const char* tag);
    static Object* FindPatch(Object& root);

    void DriveArm(Object& task, CraneOperator& op, CollisionController& arm);
    void DriveLifter(Object& task, CraneOperator& op, LifterController& lifter);
    void DrivePatch(Object& machine, Object& patch, CraneOperator& op);
    void Move(CraneOperator& op, const Vec3& wanted, const Vec3& tool, Object* jaw);
    void Hold(CraneOperator& op, Object* jaw);
    void DriveJaw(CraneOperator& op, Object& jaw, float wantedAngle);
    void SetAxis(const std::string& name, float value);
    Object* WeldButton() const;
    void PressWeld();
    void ReleaseWeld();
    void NoteTask(Object* task, bool ended);

    World& m_world;
    Ref<Object> m_task;
    bool m_taskEnded = false;
    BotAxes m_axes;
    DriveBot m_driver;
    bool m_welding = false;
    Vec2 m_weldAt{0.0f};
    bool m_descending = false;
    float m_readUntil = 0.0f;  // at the human pace: still reading the task's instruction until then
    std::string m_status;
    // Painting tasks are played by their own driver.
    std::unique_ptr<PaintBot> m_paint;
    TankBot m_tank;
};

}  // namespace slipway::game
