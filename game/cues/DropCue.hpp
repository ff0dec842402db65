#pragma once
// DropCue: the depth cues of a lifting machine (crane hooks, arm machines' tools, the paint nozzle,
// the lifter's platform): while the machine is the one in use it shows the machine's DropLine, and
// while a carried load hangs over the current task's target it lays the load's footprint on the target
// (green when letting go now would land it inside) and widens the hook's contact shadow to the load.
// The hook view (HookView) looks down from `viewPoint` onto the line's origin.
//
// Content: on the machine's root object (the PlayerController entry's machine), beside a DropLine whose
// origin is the hook or tool and, optionally, a ContactShadow with the same origin. Designer fields:
//   viewPoint        where the hook view looks down from (the trolley, the boom tip); empty: above the hook
//   hookView         whether this machine offers the hook view
//   insideColor      the landing outline when the load would land inside the target
//   outsideColor     the landing outline while the load hangs over the target but not yet inside
//   outlineMargin    metres the outline stands out round the load's footprint
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class ContactShadow;
class DropLine;
}  // namespace slipway

namespace slipway::game {

class DropCue : public Behaviour {
public:
    Ref<Object> viewPoint;
    bool hookView = true;
    Color insideColor{0.15f, 1.0f, 0.35f, 1.0f};
    Color outsideColor{1.0f, 0.65f, 0.2f, 0.9f};
    float outlineMargin = 0.3f;

    static void Reflect(ComponentBuilder<DropCue>& b);

    // The machine of this cue is the player's current machine.
    bool InUse() const;
    // The hook or tool the line hangs from (the DropLine's origin), or null.
    Object* Tool() const;
    DropLine* Line() const;
    // The part carried now (a descendant of the machine), or null.
    Object* CarriedLoad() const;
    // The current task's target ("Parking"-tagged, with a box collider), or null.
    static Object* CurrentTarget();

    void Start() override;
    void Update() override;

private:
    void ShowLanding(DropLine& line, Object& load);
    Ref<ContactShadow> m_toolShadow;
    Vec2 m_toolShadowSize{1.2f, 1.2f};
};

}  // namespace slipway::game
