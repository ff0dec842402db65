#include "engine/core/World.hpp"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace slipway {
namespace {
// A frame may run at most this many fixed steps; the rest of a long hitch is dropped, as the scaled
// frame time is already clamped to Time::maximumDeltaTime().
constexpr int kMaxFixedStepsPerFrame = 20;
}  // namespace

// --- CallbackList -----------------------------------------------------------------------------

void CallbackList::Add(Component* c, FrameCallback cb) {
    m_items.push_back(c);
    c->m_listSlot[size_t(cb)] = uint32_t(m_items.size());  // slot + 1; 0 means "not listed"
}

// Leaves a null hole instead of erasing, so a RunCallbacks walk in progress keeps its indices.
// Slot 0 makes it harmless to remove a component that was never listed.
void CallbackList::Remove(Component* c, FrameCallback cb) {
    uint32_t& slot = c->m_listSlot[size_t(cb)];
    if (slot == 0) return;
    assert(m_items[slot - 1] == c);
    m_items[slot - 1] = nullptr;
    slot = 0;
    m_holes = true;
}

// Closes the holes without changing the order: [A, null, B] becomes [A, B] and B's slot goes from
// 3 to 2. It must not run during a walk of the same list.
void CallbackList::Compact(FrameCallback cb) {
    if (!m_holes) return;
    size_t w = 0;
    for (size_t r = 0; r < m_items.size(); ++r) {
        if (Component* c = m_items[r]) {
            m_items[w++] = c;
            c->m_listSlot[size_t(cb)] = uint32_t(w);
        }
    }
    m_items.resize(w);
    m_holes = false;
}

// --- World ------------------------------------------------------------------------------------

World::World() : m_context(&CurrentContext()) {
    if (!m_context->world) m_context->world = this;
}

World::~World() {
    ContextScope scope(*m_context);
    ForEachSystem([](WorldSystem& s) { s.OnSceneCleared(); });
    // Shut down like a scene clear, survivors included, so OnDisable/OnDestroy pair with Awake.
    for (auto& r : m_roots)
        if (r) r->m_survivor = false;
    ClearScene();
    m_systems.clear();
    m_newSystems.clear();
    if (m_context->world == this) m_context->world = nullptr;
}

World& World::Current() {
    World* world = CurrentContext().world;
    assert(world && "no world exists");
    return *world;
}

World* World::CurrentOrNull() {
    return CurrentContext().world;
}

Object& World::CreateObject(std::string name, Object* parent) {
    return Adopt(NewDetached(std::move(name)), parent);
}

std::unique_ptr<Object> World::NewDetached(std::string name) {
    return std::make_unique<Object>(*this, std::move(name));
}

Object& World::Adopt(std::unique_ptr<Object> tree, Object* parent) {
    NoteStructureChange();
    assert(tree && !tree->m_inTree && !tree->m_parent);
    Object& o = *tree;
    struct Mark {
        static void Run(Object& x) {
            x.m_inTree = true;
            for (auto& c : x.m_children) Run(*c);
        }
    };
    if (parent) {
        o.m_parent = parent;
        parent->m_children.push_back(std::move(tree));
        if (parent->m_inTree) Mark::Run(o);
    } else {
        m_roots.push_back(std::move(tree));
        Mark::Run(o);
    }
    o.transform().MarkDirty();
    if (o.m_inTree) PropagateActivation(o);
    return o;
}

std::unique_ptr<Object> World::TakeFromTree(Object& object) {
    if (!object.m_parent && m_clearing) {
        // A scene clear frees its roots in order: take each out of its slot and close the gaps once at
        // the end, so clearing N roots is linear rather than N finds and erases.
        auto take = [&](size_t from, size_t to) -> std::unique_ptr<Object> {
            for (size_t i = from; i < to; ++i)
                if (m_roots[i].get() == &object) {
                    m_rootScan = i + 1;
                    m_rootHoles = true;
                    return std::move(m_roots[i]);
                }
            return nullptr;
        };
        const size_t hint = std::min(m_rootScan, m_roots.size());
        if (auto owned = take(hint, m_roots.size())) return owned;
        return take(0, hint);
    }
    auto& siblings = object.m_parent ? object.m_parent->m_children : m_roots;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<Object> owned = std::move(*it);
            siblings.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void World::PropagateActivation(Object& top) {
    // Snapshot the subtree first: callbacks may add, move or destroy objects while we walk, and each
    // visited object re-derives its state from its parent at the moment it is reached.
    std::vector<Ref<Object>> order;
    struct Collect {
        static void Run(Object& x, std::vector<Ref<Object>>& out) {
            out.emplace_back(&x);
            for (auto& c : x.m_children) Run(*c, out);
        }
    };
    Collect::Run(top, order);
    for (auto& ref : order)
        if (Object* o = ref.Get()) o->UpdateActivation();
}

void World::ActivateComponent(Component& c) {
    // Set before OnEnable so that the check after it can tell whether the callback turned the
    // component off again.
    c.m_live = true;
    c.OnEnable();
    if (!c.m_live) return;  // OnEnable disabled it again
    // A component that has not started stays out of the lists, so its Update cannot precede its
    // Start. One that has started rejoins directly.
    if (!c.m_started) {
        // Toggling a component off and on before its Start must not queue it twice.
        if (!c.m_startQueued) {
            c.m_startQueued = true;
            m_pendingStarts.emplace_back(&c);
        }
    } else {
        JoinLists(c);
    }
}

void World::DeactivateComponent(Component& c) {
    c.m_live = false;
    // Done before OnDisable: if that callback enables the component again, leaving afterwards
    // would undo the rejoining.
    LeaveLists(c);
    c.OnDisable();
}

void World::JoinLists(Component& c) {
    if (c.m_inLists) return;
    c.m_inLists = true;
    // Bit i of m_droppedCallbacks keeps the component out of list i, so a mask of 0b0010 skips
    // list 1 alone.
    for (size_t i = 0; i < size_t(FrameCallback::Count); ++i)
        if (!(c.m_droppedCallbacks & (1u << i))) m_lists[i].Add(&c, FrameCallback(i));
}

void World::LeaveLists(Component& c) {
    if (!c.m_inLists) return;
    c.m_inLists = false;
    for (size_t i = 0; i < size_t(FrameCallback::Count); ++i) m_lists[i].Remove(&c, FrameCallback(i));
}

void World::RunPendingStarts() {
    // Starts may create objects whose components also need their Start this frame.
    for (int round = 0; round < 64 && !m_pendingStarts.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        // Swapping lets Starts queued by this batch collect in a fresh vector instead of growing
        // the one being walked.
        batch.swap(m_pendingStarts);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even when Start is skipped below, so enabling the component later can queue
            // it again.
            c->m_startQueued = false;
            if (!c->m_live || c->m_started) continue;
            // Set before the call, so switching the component off and on inside Start does not
            // request a second one.
            c->m_started = true;
            c->Start();
            if (c->m_live) JoinLists(*c);
        }
    }
}

void World::RunCallbacks(FrameCallback cb) {
    CallbackList& list = m_lists[size_t(cb)];
    // The size is fixed up front: components that join during the walk wait for the next pass, and
    // those that leave read as null.
    const size_t n = list.Size();
    switch (cb) {
        case FrameCallback::FixedUpdate:
            for (size_t i = 0; i < n; ++i)
                if (Component* c = list.At(i)) c->FixedUpdate();
            break;
        case FrameCallback::Update:
            for (size_t i = 0; i < n; ++i)
                if (Component* c = list.At(i)) c->Update();
            break;
        case FrameCallback::LateUpdate:
            for (size_t i = 0; i < n; ++i)
                if (Component* c = list.At(i)) c->LateUpdate();
            break;
        case FrameCallback::OnGUI:
            for (size_t i = 0; i < n; ++i)
                if (Component* c = list.At(i)) c->OnGUI();
            break;
        case FrameCallback::Count:
            break;
    }
    // Safe for indices only now that the walk is over.
    list.Compact(cb);
}

// Spends frame time in whole steps and carries the rest over: with a step of 0.02 s, a 0.05 s
// frame runs two steps and leaves 0.01 s. The step length is read once, so a change made in
// FixedUpdate affects this loop from the next frame.
void World::RunFixedSteps() {
    const float step = Time::fixedDeltaTime();
    m_fixedAccumulator += Time::deltaTime();
    int steps = 0;
    // The tolerance lets a sum that rounding left just short of a step still count; the tiny
    // negative remainder is zeroed after the loop.
    while (m_fixedAccumulator >= step - 1e-6f) {
        m_fixedAccumulator -= step;
        // At default settings a clamped frame of 1/3 s needs 16 steps. At time scale 2 it would
        // need 33, so 20 run and the rest is discarded.
        if (++steps > kMaxFixedStepsPerFrame) {
            m_fixedAccumulator = 0;
            break;
        }
        // While this is on, Time::deltaTime() returns the fixed step, for components and systems
        // alike.
        Time::SetInFixedStep(true);
        RunCallbacks(FrameCallback::FixedUpdate);
        ForEachSystem([step](WorldSystem& s) { s.FixedStep(step); });
        Time::SetInFixedStep(false);
    }
    if (m_fixedAccumulator < 0) m_fixedAccumulator = 0;
}

void World::RunFrame(float unscaledDeltaTime) {
    ContextScope scope(*m_context);
    Time::BeginFrame(unscaledDeltaTime);
    ForEachSystem([](WorldSystem& s) { s.BeginFrame(); });
    RunPendingStarts();
    RunFixedSteps();
    RunCallbacks(FrameCallback::Update);
    ForEachSystem([](WorldSystem& s) { s.AfterUpdate(); });
    RunCallbacks(FrameCallback::LateUpdate);
    const float dt = Time::deltaTime();
    ForEachSystem([dt](WorldSystem& s) { s.Animate(dt); });
    ForEachSystem([](WorldSystem& s) { s.BeginGUI(); });
    RunCallbacks(FrameCallback::OnGUI);
    ForEachSystem([](WorldSystem& s) { s.EndGUI(); });
    ForEachSystem([](WorldSystem& s) { s.Render(); });
    RunEndOfFrame();
}

void World::AddSystemOwned(std::unique_ptr<WorldSystem> s) {
    s->m_world = this;
    m_newSystems.push_back(std::move(s));
    // During a walk over the systems the newcomer waits in m_newSystems, since growing or sorting
    // m_systems would upset the iteration.
    if (m_walkingSystems == 0) MergeNewSystems();
}

void World::MergeNewSystems() {
    if (m_newSystems.empty() || m_walkingSystems > 0) return;
    for (auto& s : m_newSystems) m_systems.push_back(std::move(s));
    m_newSystems.clear();
    // Stability keeps insertion order among equals: A(10), B(0), C(10) becomes B, A, C.
    std::stable_sort(m_systems.begin(), m_systems.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
}

// --- Destruction ------------------------------------------------------------------------------

void World::Destroy(Object& object) {
    // Repeated calls in one frame queue the object once. It stays in the tree until RunEndOfFrame.
    if (object.m_destroyQueued) return;
    object.m_destroyQueued = true;
    m_destroyQueue.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.m_destroyQueued) return;
    component.m_destroyQueued = true;
    m_componentDestroyQueue.emplace_back(&component);
}

void World::RunEndOfFrame() {
    // Destroy callbacks may queue more destroys; keep going until the queues are empty.
    for (int round = 0; round < 64 && (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty());
         ++round) {
        std::vector<Ref<Component>> comps;
        comps.swap(m_componentDestroyQueue);
        for (auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        std::vector<Ref<Object>> objs;
        objs.swap(m_destroyQueue);
        for (auto& ref : objs)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
    ForEachSystem([](WorldSystem& s) { s.EndFrame(); });
}

void World::DestroyComponentNow(Component& c) {
    if (c.m_live) DeactivateComponent(c);
    if (c.m_awoken) c.OnDestroy();
    Object& o = *c.m_object;
    auto it = std::find_if(o.m_components.begin(), o.m_components.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.m_components.end()) o.m_components.erase(it);
    NoteStructureChange();
}

void World::DestroyNow(Object& object) {
    Ref<Object> guard(&object);
    if (object.m_dying) return;
    // Mark the subtree so nothing in it wakes up again, deactivate it (OnDisable), then OnDestroy
    // for every component that had its Awake, then free it.
    std::vector<Ref<Component>> awoken;
    struct Collect {
        static void Run(Object& x, std::vector<Ref<Component>>& out) {
            x.m_dying = true;
            for (auto& c : x.m_components)
                if (c->m_awoken) out.emplace_back(c.get());
            for (auto& ch : x.m_children) Run(*ch, out);
        }
    };
    Collect::Run(object, awoken);
    PropagateActivation(object);
    for (auto& ref : awoken)
        if (Component* c = ref.Get()) c->OnDestroy();
    if (!guard) return;
    std::unique_ptr<Object> owned = TakeFromTree(object);
    owned.reset();
    NoteStructureChange();
}

void World::DontDestroyOnLoad(Object& object) {
    if (object.m_parent) {
        Log::Error("DontDestroyOnLoad: '{}' is not a root object; only roots survive scene loads",
                   object.name());
        return;
    }
    object.m_survivor = true;
}

void World::ClearScene() {
    ForEachSystem([](WorldSystem& s) { s.OnSceneCleared(); });
    std::vector<Ref<Object>> doomed;
    for (auto& r : m_roots)
        if (r && !r->m_survivor) doomed.emplace_back(r.get());
    const bool outer = !m_clearing;
    m_clearing = true;
    m_rootScan = 0;
    for (auto& ref : doomed)
        if (Object* o = ref.Get()) DestroyNow(*o);
    if (outer) {
        m_clearing = false;
        if (m_rootHoles) m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), nullptr), m_roots.end());
        m_rootHoles = false;
    }
    m_pendingStarts.erase(std::remove_if(m_pendingStarts.begin(), m_pendingStarts.end(),
                                         [](const Ref<Component>& r) { return !r; }),
                          m_pendingStarts.end());
}

// --- Look-ups ---------------------------------------------------------------------------------

namespace {
// Depth-first, parents before children. Unless inactive objects are included, an inactive one
// hides its whole subtree.
Object* FindIn(Object& o, std::string_view name, bool includeInactive) {
    if (!includeInactive && !o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Object* f = FindIn(*o.GetChild(i), name, includeInactive)) return f;
    return nullptr;
}
void TagsIn(Object& o, std::string_view tag, std::vector<Object*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.CompareTag(tag)) out.push_back(&o);
    for (size_t i = 0; i < o.childCount(); ++i) TagsIn(*o.GetChild(i), tag, out);
}
}  // namespace

Object* World::FindObject(std::string_view name, bool includeInactive) const {
    for (auto& r : m_roots)
        if (r)
            if (Object* f = FindIn(*r, name, includeInactive)) return f;
    return nullptr;
}

Object* World::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& r : m_roots) {
        if (!r || r->name() != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* f = r->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

// Gathers every match and returns the first, in root order and then depth-first.
Object* World::FindWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    FindObjectsWithTag(tag, out);
    return out.empty() ? nullptr : out.front();
}

void World::FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const {
    for (auto& r : m_roots)
        if (r) TagsIn(*r, tag, out);
}

// --- Template copies --------------------------------------------------------------------------

namespace {
// Maps handles in the template to those of their copies. A handle it does not know is returned
// unchanged, so references to things outside the template keep their target.
struct CloneMap : RefRemapper {
    std::unordered_map<uint64_t, Handle> objects, components;
    // Including the generation keeps apart two handles that used the same index at different
    // times.
    static uint64_t Key(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }
    Handle RemapObject(Handle h) const override {
        auto it = objects.find(Key(h));
        return it == objects.end() ? h : it->second;
    }
    Handle RemapComponent(Handle h) const override {
        auto it = components.find(Key(h));
        return it == components.end() ? h : it->second;
    }
};

void CopyComponentFields(const ComponentType* t, Component& dst, const Component& src,
                         const RefRemapper* remap) {
    if (!t) return;
    CopyComponentFields(t->base, dst, src, remap);
    CopyFields(t->fields, static_cast<void*>(&dst), static_cast<const void*>(&src), remap);
}
}  // namespace

// Works in two passes: first clone objects and components and record their handles, then copy the
// fields. A field naming the template's own child ends up naming the copied child. The result is
// detached, so no Awake has run yet.
std::unique_ptr<Object> World::BuildCopy(const Object& original) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    struct Cloner {
        World& w;
        CloneMap& map;
        std::vector<std::pair<const Component*, Component*>>& pairs;
        std::unique_ptr<Object> Run(const Object& src) {
            auto dst = w.NewDetached(src.name());
            // State is written directly, bypassing the setters, so nothing activates half-built.
            // The survivor and destroy-queued flags are not carried over.
            dst->m_tag = src.m_tag;
            dst->m_layer = src.m_layer;
            dst->m_activeSelf = src.m_activeSelf;
            dst->m_transform.m_localPosition = src.m_transform.m_localPosition;
            dst->m_transform.m_localRotation = src.m_transform.m_localRotation;
            dst->m_transform.m_localScale = src.m_transform.m_localScale;
            map.objects[CloneMap::Key(src.m_handle)] = dst->m_handle;
            for (auto& c : src.m_components) {
                // A component about to be destroyed gets no copy and no map entry, so references
                // to it keep pointing at the original.
                if (c->m_destroyQueued) continue;
                const ComponentType* t = c->m_type;
                if (!t || !t->create) {
                    Log::Error("Instantiate: component '{}' on '{}' is not registered and cannot be copied",
                               c->TypeName(), src.name());
                    continue;
                }
                std::unique_ptr<Component> copy = t->create();
                copy->m_enabled = c->m_enabled;
                copy->m_object = dst.get();
                copy->m_type = t;
                map.components[CloneMap::Key(c->m_handle)] = copy->m_handle;
                pairs.emplace_back(c.get(), copy.get());
                dst->m_components.push_back(std::move(copy));
            }
            for (auto& ch : src.m_children) {
                auto childCopy = Run(*ch);
                childCopy->m_parent = dst.get();
                dst->m_children.push_back(std::move(childCopy));
            }
            return dst;
        }
    };
    auto tree = Cloner{*this, map, pairs}.Run(original);
    // Fields are copied once every copy exists so references into the subtree can be redirected.
    for (auto& [src, dst] : pairs) CopyComponentFields(src->m_type, *dst, *src, &map);
    return tree;
}

Object& World::Instantiate(const Object& original, Object* parent) {
    auto tree = BuildCopy(original);
    // With a parent the local pose is kept instead. For unrotated, unscaled parents, a template at
    // local (1,0,0) under (10,0,0) gives a root copy at (11,0,0), but under a parent at (0,5,0) a
    // copy at (1,5,0). Scale stays local either way.
    if (!parent) {
        // A root copy keeps the template's world pose.
        tree->m_transform.m_localPosition = original.transform().position();
        tree->m_transform.m_localRotation = original.transform().rotation();
    }
    return Adopt(std::move(tree), parent);
}

Object& World::Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                           Object* parent) {
    // The copy is placed before it is adopted, so its Awake already sees the final pose.
    auto tree = BuildCopy(original);
    Vec3 localPos = position;
    Quat localRot = rotation;
    if (parent) {
        localPos = parent->transform().InverseTransformPoint(position);
        localRot = glm::inverse(parent->transform().rotation()) * rotation;
    }
    tree->m_transform.m_localPosition = localPos;
    tree->m_transform.m_localRotation = glm::normalize(localRot);
    return Adopt(std::move(tree), parent);
}

}  // namespace slipway
