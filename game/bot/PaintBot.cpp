#include "game/bot/PaintBot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/machines/crane/CraneOperator.hpp"
#include "game/machines/paint/TexturePainter.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GamplayUIController.hpp"

namespace slipway::game {

namespace {
// How far across the surface (half-widths, in units) the sweep goes, and its periods in frames.
constexpr float kSweepAcross = 1.3f, kSweepUp = 0.8f;
constexpr float kAcrossPeriod = 300.0f, kUpPeriod = 420.0f;
// Frames between two presses of the spray button while the spray stays off.
constexpr int kPressEvery = 30;

MeshCollider* FindSurface(Object& root) {
    if (!root.activeInHierarchy()) return nullptr;
    if (auto* c = root.GetComponent<MeshCollider>(); c && c->Enabled()) return c;
    for (size_t i = 0; i < root.childCount(); ++i)
        if (MeshCollider* c = FindSurface(*root.GetChild(i))) return c;
    return nullptr;
}

GamplayUIController* Hud() {
    DialogManager* dm = DialogManager::instance.Get();
    return dm ? dm->m_GamplayUIController.Get() : nullptr;
}

// The HUD's button that switches painting on: a button in the paint panel whose click calls Paint(true).
Object* SprayButton() {
    GamplayUIController* hud = Hud();
    if (!hud) return nullptr;
    for (const ControlScreen& panel : hud->controlsUI) {
        Object* root = panel._ControlName == ControlName::PaintUI ? panel.ControlUIObject.Get() : nullptr;
        if (!root || !root->activeInHierarchy()) continue;
        std::vector<ui::Button*> buttons;
        root->GetComponentsInChildren<ui::Button>(buttons);
        for (ui::Button* b : buttons)
            for (const EventCall& call : b->onClick.calls)
                if (call.method == "Paint" && call.arg.kind == EventArg::Kind::Bool && call.arg.boolValue &&
                    b->gameObject().activeInHierarchy())
                    return &b->gameObject();
    }
    return nullptr;
}

// Signed turn about the vertical from `from` to `to`, in degrees (positive turns +z towards +x).
float YawBetween(const Vec3& from, const Vec3& to) {
    const float a = std::atan2(to.x, to.z) - std::atan2(from.x, from.z);
    return math::Fold180(glm::degrees(a));
}

const Crane* ControlOf(const CraneOperator& op, MovementType type, CoordinateAxis axis) {
    for (const Crane& c : op.craneParts)
        if (c.m_MovementType == type && c.directionAxis == axis && !c.armObjects.empty() &&
            c.armObjects.front())
            return &c;
    return nullptr;
}
}  // namespace

void PaintBot::Step(Object& task, CraneOperator& op, TexturePainter& painter, std::string& status) {
    ++m_frames;
    MeshCollider* surface = FindSurface(task);
    Object* nozzle = painter.SprayPaintTransform.Get();
    if (!surface || !nozzle) {
        status = "no paint surface in the task, or no nozzle";
        Release();
        return;
    }
    const Transform& s = surface->transform();
    const Transform& n = nozzle->transform();
    // The point the nozzle should point at now: the sweep over the surface's face.
    const float t = float(m_frames);
    const Vec3 aim = s.position() + s.right() * (kSweepAcross * std::sin(t * 6.2832f / kAcrossPeriod)) +
                     s.up() * (kSweepUp * std::sin(t * 6.2832f / kUpPeriod));
    const Vec3 inward = s.forward();  // into the surface, away from the crane
    const Vec3 nozzleAt = n.position();
    status = fmt::format("nozzle ({:.2f} {:.2f} {:.2f}), aim ({:.2f} {:.2f} {:.2f}):", nozzleAt.x, nozzleAt.y,
                         nozzleAt.z, aim.x, aim.y, aim.z);

    // Turret: face the aim point. Mast: nozzle at the aim's height. Boom: level. Rod: stand off.
    if (const Crane* c = ControlOf(op, MovementType::Rotate, CoordinateAxis::y);
        c && c->movementSpeed != 0.0f) {
        const Vec3 pivot = c->armObjects.front()->transform().position();
        const float e = YawBetween(n.forward(), aim - pivot);
        SetAxis(c->virtualInputName, std::clamp(0.5f * e / c->movementSpeed, -1.0f, 1.0f), status);
    }
    if (const Crane* c = ControlOf(op, MovementType::Translate, CoordinateAxis::y);
        c && c->movementSpeed != 0.0f)
        SetAxis(c->virtualInputName, std::clamp(0.5f * (aim.y - nozzleAt.y) / c->movementSpeed, -1.0f, 1.0f),
                status);
    if (const Crane* c = ControlOf(op, MovementType::Rotate, CoordinateAxis::x);
        c && c->movementSpeed != 0.0f) {
        const float pitch = math::Fold180(c->armObjects.front()->transform().localEulerAngles().x);
        SetAxis(c->virtualInputName, std::clamp(-0.5f * pitch / c->movementSpeed, -1.0f, 1.0f), status);
    }
    if (const Crane* c = ControlOf(op, MovementType::Translate, CoordinateAxis::z);
        c && c->movementSpeed != 0.0f) {
        const float gap = glm::dot(s.position() - nozzleAt, inward);
        SetAxis(c->virtualInputName, std::clamp(0.5f * (gap - kStandOff) / c->movementSpeed, -1.0f, 1.0f),
                status);
    }

    // Spray on once the nozzle points at the surface; the painter switches it off when the paint is done.
    GamplayUIController* hud = Hud();
    if (!hud || hud->isPainting) {
        status += hud ? " painting" : " no HUD";
        return;
    }
    RaycastResult hit;
    const bool onSurface =
        Physics::Raycast(nozzleAt, n.forward(), hit, TexturePainter::kSprayReach) && hit.collider == surface;
    if (m_sprayWait > 0) --m_sprayWait;
    if (onSurface && m_sprayWait == 0) {
        status += PressSpray() ? " spray pressed" : " no spray button";
        m_sprayWait = kPressEvery;
    }
}

bool PaintBot::PressSpray() {
    Object* button = SprayButton();
    return button && ui::EventSystem::For(m_world).Click(*button);
}

void PaintBot::SetAxis(const std::string& name, float value, std::string& status) {
    if (std::abs(value) < 0.02f) value = 0.0f;
    m_axes.Set(name, value, status);
}

void PaintBot::Release() {
    m_axes.Release();
}

}  // namespace slipway::game
