#include "game/cues/DropCue.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/app/ContactShadow.hpp"
#include "engine/app/DropLine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/machines/arm/CollisionController.hpp"

namespace slipway::game {
namespace {

Object* FindTarget(Object& root) {
    if (!root.activeInHierarchy()) return nullptr;
    if (root.CompareTag("Parking") && root.GetComponent<BoxCollider>()) return &root;
    for (size_t i = 0; i < root.childCount(); ++i)
        if (Object* o = FindTarget(*root.GetChild(i))) return o;
    return nullptr;
}

// A box collider's footprint on the ground: centre, the world axis its width runs along, width and length.
struct Footprint {
    Vec3 centre{0.0f};
    Vec3 along{1.0f, 0.0f, 0.0f};
    Vec2 size{0.0f};
};

Footprint FootprintOf(const BoxCollider& box) {
    const Transform& t = box.transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    const Vec3 x = t.TransformDirection(Vec3(1, 0, 0)), z = t.TransformDirection(Vec3(0, 0, 1));
    const Vec3 y = t.TransformDirection(Vec3(0, 1, 0));
    Footprint f;
    f.centre = t.TransformPoint(box.center);
    // The box's two axes that lie flattest make the footprint (a claw turns its part over).
    const Vec3 axes[3] = {x, y, z};
    const float sizes[3] = {box.size.x * scale.x, box.size.y * scale.y, box.size.z * scale.z};
    int up = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(axes[i].y) > std::abs(axes[up].y)) up = i;
    const int a = up == 0 ? 1 : 0, b = up == 2 ? 1 : 2;
    f.along = Vec3(axes[a].x, 0.0f, axes[a].z);
    f.size = {sizes[a], sizes[b]};
    return f;
}

// Is `p` inside the target's footprint (in the target box's own axes)?
bool Inside(const BoxCollider& target, const Vec3& p) {
    const Vec3 local = target.transform().InverseTransformPoint(p) - target.center;
    return std::abs(local.x) <= target.size.x * 0.5f && std::abs(local.z) <= target.size.z * 0.5f;
}

}  // namespace

void DropCue::Reflect(ComponentBuilder<DropCue>& b) {
    SLIPWAY_FIELD(b, viewPoint);
    SLIPWAY_FIELD(b, hookView);
    SLIPWAY_FIELD(b, insideColor);
    SLIPWAY_FIELD(b, outsideColor);
    SLIPWAY_FIELD(b, outlineMargin);
}

DropLine* DropCue::Line() const {
    return GetObject().GetComponent<DropLine>();
}

Object* DropCue::Tool() const {
    DropLine* line = Line();
    if (!line) return nullptr;
    return line->origin ? line->origin.Get() : &GetObject();
}

bool DropCue::InUse() const {
    GameController* game = GameController::instance.Get();
    PlayerController* players = game ? game->m_playerController.Get() : nullptr;
    return players && players->m_player() == &GetObject() && GetObject().activeInHierarchy();
}

Object* DropCue::CarriedLoad() const {
    auto* arm = GetObject().GetComponent<CollisionController>();
    Object* part = arm ? arm->shipPart.Get() : nullptr;
    return part && part->IsChildOf(GetObject()) ? part : nullptr;
}

Object* DropCue::CurrentTarget() {
    GameController* game = GameController::instance.Get();
    LevelsController* levels = game ? game->m_levelController.Get() : nullptr;
    Object* task = levels ? levels->getCurrentTask() : nullptr;
    return task ? FindTarget(*task) : nullptr;
}

void DropCue::Start() {
    // The shadow hanging from the same point as the line is the hook's; it widens to a carried load.
    DropLine* line = Line();
    std::vector<ContactShadow*> shadows;
    GetObject().GetComponents<ContactShadow>(shadows);
    for (ContactShadow* s : shadows)
        if (line && s->origin.Get() == line->origin.Get()) {
            m_toolShadow = s;
            m_toolShadowSize = s->size;
        }
}

void DropCue::Update() {
    DropLine* line = Line();
    if (!line) return;
    const bool inUse = InUse();
    if (line->Enabled() != inUse) line->SetEnabled(inUse);
    Object* load = inUse ? CarriedLoad() : nullptr;
    if (ContactShadow* shadow = m_toolShadow.Get()) {
        shadow->size = m_toolShadowSize;
        if (load)
            if (auto* box = load->GetComponent<BoxCollider>())
                shadow->size = glm::max(m_toolShadowSize, FootprintOf(*box).size);
    }
    if (load)
        ShowLanding(*line, *load);
    else
        line->ClearLandingOutline();
}

void DropCue::ShowLanding(DropLine& line, Object& load) {
    Object* target = CurrentTarget();
    auto* targetBox = target ? target->GetComponent<BoxCollider>() : nullptr;
    auto* loadBox = load.GetComponent<BoxCollider>();
    if (!targetBox || !loadBox || target == &load) {
        line.ClearLandingOutline();
        return;
    }
    const Footprint f = FootprintOf(*loadBox);
    const Footprint goal = FootprintOf(*targetBox);
    // Over the target: the two footprints overlap (compared by their round extents, which is plenty to
    // decide whether to show the outline at all).
    const Vec2 d(f.centre.x - goal.centre.x, f.centre.z - goal.centre.z);
    const float reach = 0.5f * (glm::length(f.size) + glm::length(goal.size));
    if (glm::length(d) > reach) {
        line.ClearLandingOutline();
        return;
    }
    // A little wider than the load, so that the rim shows round the load hanging right above it.
    line.SetLandingOutline(f.centre, f.along, f.size + Vec2(2.0f * outlineMargin),
                           Inside(*targetBox, f.centre) ? insideColor : outsideColor);
}

}  // namespace slipway::game
