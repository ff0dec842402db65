#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <string>

#include "engine/core/EngineContext.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"

namespace slipway::ui {
namespace {
// The mouse hovering with no button held; held pointers use the input layer's ids.
constexpr int kMouseHoverId = -1;

// The event system that answers the input scripts' targets, one per engine context.
struct ResolverOwner : ContextState {
    const EventSystem* owner = nullptr;
};
const EventSystem*& TheResolverOwner() {
    return CurrentContext().State<ResolverOwner>().owner;
}

bool HasEnabledHandler(const Object& o) {
    for (size_t i = 0; i < o.componentCount(); ++i)
        if (auto* h = ComponentCast<const PointerHandler>(o.GetComponentAt(i)); h && h->Enabled())
            return true;
    return false;
}

bool TakesHits(const Object& o) {
    for (size_t i = 0; i < o.componentCount(); ++i) {
        const Component* c = o.GetComponentAt(i);
        if (auto* g = ComponentCast<const Graphic>(c)) {
            if (g->Enabled() && g->raycastTarget) return true;
        } else if (auto* h = ComponentCast<const PointerHandler>(c); h && h->Enabled()) {
            return true;
        }
    }
    return false;
}

bool LetsHitsThrough(const Object& o) {
    const CanvasGroup* g = o.GetComponent<CanvasGroup>();
    return g && g->Enabled() && !g->blocksRaycasts;
}
}  // namespace

EventSystem::EventSystem() {
    order = -900;
    TheResolverOwner() = this;
    InputScript::SetTargetResolver([this](std::string_view target) { return FindScreenPosition(target); });
}

EventSystem::~EventSystem() {
    if (TheResolverOwner() == this) {
        TheResolverOwner() = nullptr;
        InputScript::SetTargetResolver({});
    }
}

EventSystem& EventSystem::For(World& world) {
    if (EventSystem* es = world.GetSystem<EventSystem>()) return *es;
    return world.AddSystem<EventSystem>();
}

// --- Slots -----------------------------------------------------------------------------------

EventSystem::Slot* EventSystem::FindSlot(bool platform, int id) {
    // Platform and scripted pointers have separate id spaces: id 0 from each occupies two
    // different slots.
    for (Slot& s : m_slots)
        if (s.used && s.platform == platform && s.id == id) return &s;
    return nullptr;
}

EventSystem::Slot* EventSystem::AddSlot(bool platform, int id) {
    // A known pointer keeps its slot and state. Null means that all slots are taken, so callers
    // must check the result.
    if (Slot* s = FindSlot(platform, id)) return s;
    for (Slot& s : m_slots) {
        if (!s.used) {
            s = Slot{};
            s.used = true;
            s.platform = platform;
            s.id = id;
            return &s;
        }
    }
    Log::Error("EventSystem: more than {} pointers at once; pointer {} is ignored", kMaxPointers, id);
    return nullptr;
}

int EventSystem::PressedPointerCount() const {
    int n = 0;
    for (const Slot& s : m_slots) n += s.used && s.down;
    return n;
}

// --- Pointer events --------------------------------------------------------------------------

void EventSystem::PointerDown(int id, Vec2 screen) {
    DropLostPresses();
    if (Slot* s = FindSlot(false, id); s && s->down) {
        // A second down without an up: scripted input lost a release. Treat it as cancelled.
        Log::Error("EventSystem: pointer {} went down again without going up; cancelling the first press",
                   id);
        Up(*s, s->position, true);
    }
    if (Slot* s = AddSlot(false, id)) Down(*s, screen);
}

void EventSystem::PointerMove(int id, Vec2 screen) {
    DropLostPresses();
    if (Slot* s = AddSlot(false, id)) Move(*s, screen);
}

void EventSystem::PointerUp(int id, Vec2 screen) {
    DropLostPresses();
    if (Slot* s = FindSlot(false, id)) Up(*s, screen, false);
}

void EventSystem::PointerCancel(int id) {
    if (Slot* s = FindSlot(false, id)) Up(*s, s->position, true);
}

// The object under the pointer captures the press. All slot state is set before Dispatch, so a
// handler that asks IsPressed already gets true. A press on empty space keeps its slot down with
// no object.
void EventSystem::Down(Slot& s, Vec2 screen) {
    s.down = true;
    s.position = s.pressPosition = screen;
    Object* h = HandlerAt(screen);
    s.press = h;
    s.hover = h;
    s.over = h != nullptr;
    if (h) Dispatch(*h, Kind::Down, s, Vec2(0.0f));
}

void EventSystem::Move(Slot& s, Vec2 screen) {
    const Vec2 delta = screen - s.position;
    s.position = screen;
    Object* h = HandlerAt(screen);
    s.hover = h;
    if (!s.down) return;
    Object* p = s.press.Get();
    // Sliding off the pressed object turns IsPressed off and sliding back turns it on again, while
    // drags continue in both cases.
    s.over = p && h == p;
    if (p && delta != Vec2(0.0f)) Dispatch(*p, Kind::Drag, s, delta);
}

void EventSystem::Up(Slot& s, Vec2 screen, bool cancelled) {
    if (!s.down) {  // a hovering pointer leaves
        s = Slot{};
        return;
    }
    // Delivers the last stretch as a drag, so the handler has seen the release position before its
    // up event.
    if (screen != s.position) Move(s, screen);
    Object* p = s.press.Get();
    // Decided before the up event goes out, because that handler may change what lies under the
    // pointer. A click needs the release to land on the object that was pressed.
    const bool click = !cancelled && p && HandlerAt(screen) == p;
    // Free the slot before calling out, so handlers asking IsPressed see the release.
    const Slot released = s;
    s = Slot{};
    if (!p || !p->activeInHierarchy()) return;
    Dispatch(*p, Kind::Up, released, Vec2(0.0f));
    // The up handler may have hidden the object, in which case no click follows.
    if (click && p->activeInHierarchy()) Dispatch(*p, Kind::Click, released, Vec2(0.0f));
}

void EventSystem::Dispatch(Object& handler, Kind kind, const Slot& s, Vec2 delta) {
    PointerEventData e;
    e.pointerId = s.id;
    e.position = s.position;
    e.delta = delta;
    e.pressPosition = s.pressPosition;
    const Canvas* root = Canvas::RootOf(handler);
    e.canvasPosition = root ? root->ScreenToCanvas(s.position) : s.position;
    // By index: a handler may add components; anything it deactivates is skipped from then on.
    for (size_t i = 0; i < handler.componentCount(); ++i) {
        auto* h = ComponentCast<PointerHandler>(handler.GetComponentAt(i));
        if (!h || !h->IsActiveAndEnabled()) continue;
        switch (kind) {
            case Kind::Down:
                h->OnPointerDown(e);
                break;
            case Kind::Drag:
                h->OnDrag(e);
                break;
            case Kind::Up:
                h->OnPointerUp(e);
                break;
            case Kind::Click:
                h->OnPointerClick(e);
                break;
        }
    }
}

void EventSystem::DropLostPresses() {
    // A handler hidden or disabled mid-press has reset itself in OnDisable; its press ends silently.
    for (Slot& s : m_slots) {
        if (!s.used || !s.down) continue;
        Object* p = s.press.Get();
        // The slot stays down but loses its object, so the rest of the gesture reaches nobody,
        // even if the control is shown again before the finger lifts.
        if (p && (!p->activeInHierarchy() || !HasEnabledHandler(*p))) {
            s.press.Reset();
            s.over = false;
        }
    }
}

// --- Frame -----------------------------------------------------------------------------------

void EventSystem::BeginFrame() {
    DropLostPresses();
    if (readPlatformPointers) ReadPlatformPointers();
}

void EventSystem::ReadPlatformPointers() {
    // Copy first: the input layer's view is only valid until its next call, and handlers may call it.
    std::array<Pointer, kMaxPointers> pointers;
    size_t count = 0;
    for (const Pointer& p : Input::Pointers())
        if (count < pointers.size()) pointers[count++] = p;

    for (Slot& s : m_slots) s.seen = false;
    for (size_t i = 0; i < count; ++i) {
        const Pointer& p = pointers[i];
        Slot* s = FindSlot(true, p.id);
        switch (p.phase) {
            case PointerPhase::Began:
                if (s && s->down) Up(*s, s->position, true);
                s = AddSlot(true, p.id);
                if (s) Down(*s, p.position);
                break;
            case PointerPhase::Moved:
            case PointerPhase::Stationary:
                // A pointer that was already down before we looked is not ours to press with.
                if (s && s->down && p.position != s->position) Move(*s, p.position);
                break;
            case PointerPhase::Ended:
                if (s) Up(*s, p.position, false);
                break;
            case PointerPhase::Cancelled:
                if (s) Up(*s, p.position, true);
                break;
        }
        if (Slot* still = FindSlot(true, p.id)) still->seen = true;
    }

    InputState& in = Input::Current();
    if (in.MouseDelta() != glm::vec2(0.0f)) m_mouseSeen = true;
    if (m_mouseSeen) {
        if (Slot* h = AddSlot(true, kMouseHoverId)) {
            Move(*h, in.MousePosition());
            h->seen = true;
        }
    }
    // Pointers the input layer stopped listing without an end (its state was replaced) are cancelled.
    for (Slot& s : m_slots)
        if (s.used && s.platform && !s.seen) Up(s, s.position, true);
}

void EventSystem::OnSceneCleared() {
    m_slots.fill(Slot{});
}

// --- Hit testing -----------------------------------------------------------------------------

void EventSystem::SortedRootCanvases() const {
    // Fills a scratch list from bottom to top. Only a strictly greater order moves a canvas, so A,
    // B, C with orders 1, 0, 1 become B, A, C. Callers walk it from the back to meet the topmost
    // first.
    m_roots.clear();
    for (Canvas* c : Canvas::EnabledCanvases())
        if (&c->GetWorld() == &GetWorld() && c->GetObject().activeInHierarchy() && c->IsRootCanvas())
            m_roots.push_back(c);
    // Stable by sorting order; the list is short and this keeps the capacity (no allocation).
    for (size_t i = 1; i < m_roots.size(); ++i)
        for (size_t j = i; j > 0 && m_roots[j - 1]->sortingOrder > m_roots[j]->sortingOrder; --j)
            std::swap(m_roots[j - 1], m_roots[j]);
}

Object* EventSystem::HitTest(const Object& node, const LayoutFrame& frame, Vec2 canvasPoint) const {
    if (const RectMask* mask = node.GetComponent<RectMask>(); mask && mask->Enabled()) {
        const auto clip = mask->area ? mask->ClipRect() : std::optional<UiRect>(frame.CanvasRect());
        if (clip && !clip->Contains(canvasPoint)) return nullptr;
    }
    for (size_t i = node.childCount(); i-- > 0;) {
        Object* child = node.GetChild(i);
        if (!child->activeInHierarchy() || LetsHitsThrough(*child)) continue;
        if (Object* hit = HitTest(*child, RectTransform::ChildFrame(frame, *child), canvasPoint)) return hit;
    }
    if (TakesHits(node) && frame.CanvasRect().Contains(canvasPoint)) return const_cast<Object*>(&node);
    return nullptr;
}

Object* EventSystem::Raycast(Vec2 screen) const {
    SortedRootCanvases();
    for (size_t i = m_roots.size(); i-- > 0;) {
        const Canvas* c = m_roots[i];
        const Object& o = c->GetObject();
        // HitTest checks groups on children only, so the root's own group has to be checked here.
        if (LetsHitsThrough(o)) continue;
        if (Object* hit = HitTest(o, c->RootFrame(), c->ScreenToCanvas(screen))) return hit;
    }
    return nullptr;
}

Object* EventSystem::HandlerFor(Object* object) {
    // A press on a label inside a button climbs to the button. A hit object with no handler on it
    // or above gives null, yet it still hides whatever lies behind it.
    for (Object* o = object; o; o = o->parent())
        if (HasEnabledHandler(*o)) return o;
    return nullptr;
}

Object* EventSystem::HandlerAt(Vec2 screen) const {
    return HandlerFor(Raycast(screen));
}

bool EventSystem::IsPressed(const Object& handler) const {
    // Needs over as well as down, so a finger that has slid off no longer counts as pressing.
    for (const Slot& s : m_slots)
        if (s.used && s.down && s.over && s.press.Get() == &handler) return true;
    return false;
}

bool EventSystem::IsHovered(const Object& handler) const {
    for (const Slot& s : m_slots)
        if (s.used && s.hover.Get() == &handler) return true;
    return false;
}

// --- Helpers for bots and scripts --------------------------------------------------------------

std::optional<Vec2> EventSystem::ScreenCenterOf(const Object& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    auto r = RectTransform::ScreenRectOf(object);
    if (!r) return std::nullopt;
    return r->Center();
}

namespace {
Object* FindActiveByName(Object& node, std::string_view name) {
    // Depth first, parent before children; a hidden node rules out everything below it.
    if (!node.activeInHierarchy()) return nullptr;
    if (node.name() == name) return &node;
    for (size_t i = 0; i < node.childCount(); ++i)
        if (Object* hit = FindActiveByName(*node.GetChild(i), name)) return hit;
    return nullptr;
}
}  // namespace

std::optional<Vec2> EventSystem::FindScreenPosition(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // A path is looked up in the whole world, whereas a plain name is searched only under root
        // canvases.
        const Object* o = GetWorld().FindByPath(nameOrPath);
        return o ? ScreenCenterOf(*o) : std::nullopt;
    }
    // Only UI counts: a 3D object of the same name elsewhere in the scene must not hide the button.
    SortedRootCanvases();
    // The topmost canvas is searched first, so of two buttons with the same name the one in front
    // is chosen.
    for (size_t i = m_roots.size(); i-- > 0;)
        if (Object* o = FindActiveByName(m_roots[i]->GetObject(), nameOrPath)) return ScreenCenterOf(*o);
    return std::nullopt;
}

bool EventSystem::Submit(Object& widget) {
    Object* handler = HandlerFor(&widget);
    const auto centre = handler ? ScreenCenterOf(*handler) : std::nullopt;
    if (!handler || !centre) {
        Log::Error("EventSystem::Submit: '{}' is not shown or has no button or other pointer handler",
                   widget.name());
        return false;
    }
    Slot s;
    s.used = s.down = s.over = true;
    s.id = kSubmitPointerId;
    s.position = s.pressPosition = *centre;
    Ref<Object> keep(handler);
    Dispatch(*handler, Kind::Down, s, Vec2(0.0f));
    if (!keep || !handler->activeInHierarchy()) return true;
    Dispatch(*handler, Kind::Up, s, Vec2(0.0f));
    if (keep && handler->activeInHierarchy()) Dispatch(*handler, Kind::Click, s, Vec2(0.0f));
    return true;
}

bool EventSystem::SubmitDown(Object& widget) {
    Object* handler = HandlerFor(&widget);
    const auto centre = handler ? ScreenCenterOf(*handler) : std::nullopt;
    if (!handler || !centre) return false;
    Slot s;
    s.used = s.down = s.over = true;
    s.id = kSubmitPointerId;
    s.position = s.pressPosition = *centre;
    Dispatch(*handler, Kind::Down, s, Vec2(0.0f));
    return true;
}

bool EventSystem::SubmitUp(Object& widget, bool click) {
    Object* handler = HandlerFor(&widget);
    const auto centre = handler ? ScreenCenterOf(*handler) : std::nullopt;
    if (!handler || !centre) return false;
    Slot s;
    s.used = true;
    s.id = kSubmitPointerId;
    s.position = s.pressPosition = *centre;
    Ref<Object> keep(handler);
    Dispatch(*handler, Kind::Up, s, Vec2(0.0f));
    if (click && keep && handler->activeInHierarchy()) Dispatch(*handler, Kind::Click, s, Vec2(0.0f));
    return true;
}

bool EventSystem::Click(Object& widget) {
    const auto centre = ScreenCenterOf(widget);
    if (!centre) {
        Log::Error("EventSystem::Click: '{}' is not shown on a canvas (inactive, or no canvas above it)",
                   widget.name());
        return false;
    }
    Object* wanted = HandlerFor(&widget);
    Object* top = Raycast(*centre);
    const bool reaches = wanted && HandlerFor(top) == wanted;
    // Name what is on top now: the click itself may change the screen.
    const std::string topName = top ? top->name() : std::string("nothing");
    int id = kClickPointerId;
    while (FindSlot(false, id)) ++id;
    if (Slot* s = AddSlot(false, id)) {
        Down(*s, *centre);
        Up(*s, *centre, false);
    }
    if (!wanted) {
        Log::Error("EventSystem::Click: '{}' has no button or other pointer handler on it or above it",
                   widget.name());
        return false;
    }
    if (!reaches) {
        Log::Error("EventSystem::Click: '{}' is covered at ({}, {}) by '{}'", widget.name(), centre->x,
                   centre->y, topName);
        return false;
    }
    return true;
}

}  // namespace slipway::ui
