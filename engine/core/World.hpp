#pragma once
// World: the live scene tree (with the objects that survive scene loads), the lifecycle walks and
// the frame loop. One frame runs: systems' BeginFrame (input) -> pending Starts -> fixed steps
// (FixedUpdate, then systems' FixedStep: physics and its callbacks) for the scaled time accumulated ->
// Update -> systems' AfterUpdate (routines, delayed calls) -> LateUpdate -> systems' Animate ->
// OnGUI (between systems' BeginGUI/EndGUI) -> systems' Render -> end of frame: queued destroys, then
// systems' EndFrame (scene switch).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

// A piece of the engine stepped by the frame loop (input, physics, routines, animation, audio, render,
// scene switching). Systems run in ascending `order` within each phase.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    virtual void AfterUpdate() {}
    virtual void Animate(float /*deltaTime*/) {}
    virtual void BeginGUI() {}
    virtual void EndGUI() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Called before objects are destroyed when the world clears a scene or shuts down.
    virtual void OnSceneCleared() {}
    int order = 0;
    // The world that owns this system (set when it is added).
    World& GetWorld() const { return *m_world; }

private:
    friend class World;
    World* m_world = nullptr;
};

class CallbackList {
public:
    void Add(Component* c, FrameCallback cb);
    void Remove(Component* c, FrameCallback cb);
    void Compact(FrameCallback cb);
    size_t Size() const { return m_items.size(); }
    Component* At(size_t i) const { return m_items[i]; }

private:
    std::vector<Component*> m_items;
    bool m_holes = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code reaches without a reference: the first one made in the current engine context
    // (the app's one world, or a test's).
    static World& Current();
    static World* CurrentOrNull();
    // The engine context that was current when this world was made. The world makes it current again
    // while it runs a frame and while it is destroyed, so each world keeps to its own time and handles.
    EngineContext& Context() const { return *m_context; }

    // Creates an active object under `parent` (null: a scene root).
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Builders (scene loader, template copies) make a detached tree first, fill in components, then
    // adopt it: Awake/OnEnable run inside Adopt for everything active in the hierarchy.
    std::unique_ptr<Object> NewDetached(std::string name);
    Object& Adopt(std::unique_ptr<Object> tree, Object* parent = nullptr);
    // Copies a template object with its components' designer fields and its children; references
    // into the copied subtree point at the copies. Awake/OnEnable run inside the call.
    Object& Instantiate(const Object& original, Object* parent = nullptr);
    Object& Instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);

    // Deferred to the end of the frame: OnDisable, then OnDestroy, for the whole subtree.
    void Destroy(Object& object);
    void Destroy(Component& component);
    // Root objects only: they keep their hierarchy when the scene is replaced.
    void DontDestroyOnLoad(Object& object);
    bool IsSurvivor(const Object& object) const { return object.m_survivor; }
    // Destroys every root that is not a survivor, now (scene loads call this at the end of a frame).
    void ClearScene();

    size_t rootCount() const { return m_roots.size(); }
    // Counts changes of the tree's structure (objects adopted, re-parented or freed, components added or
    // removed), so that a component can keep what it looked up in the tree until the next change.
    uint64_t StructureEpoch() const { return m_structureEpoch; }
    void NoteStructureChange() { ++m_structureEpoch; }
    // Null for a slot freed by a scene clear that is still running.
    Object* GetRoot(size_t i) const { return i < m_roots.size() ? m_roots[i].get() : nullptr; }
    // First object with this name (active ones only unless asked), pre-order over the roots.
    Object* FindObject(std::string_view name, bool includeInactive = false) const;
    // Path from a root: "Canvas/HUD/Timer".
    Object* FindByPath(std::string_view path) const;
    Object* FindWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& r : m_roots)
            if (r)
                if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : m_roots)
            if (r) r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    // Systems are owned by the world and live until it is destroyed.
    template <typename S, typename... Args>
    S& AddSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& raw = *s;
        AddSystemOwned(std::move(s));
        return raw;
    }
    template <typename S>
    S* GetSystem() const {
        for (auto& s : m_systems)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        for (auto& s : m_newSystems)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // One whole frame with the given unscaled frame time (see the header comment for the order).
    void RunFrame(float unscaledDeltaTime);
    // The phases, for tests and custom loops.
    void RunPendingStarts();
    void RunCallbacks(FrameCallback cb);
    void RunFixedSteps();
    void RunEndOfFrame();
    // A frame's callback list sizes (for benchmarks and the overlay).
    size_t CallbackCount(FrameCallback cb) const { return m_lists[size_t(cb)].Size(); }

    // Requests the frame loop to stop after this frame (quit).
    void RequestQuit(int exitCode = 0) {
        m_quitRequested = true;
        m_exitCode = exitCode;
    }
    bool QuitRequested() const { return m_quitRequested; }
    int ExitCode() const { return m_exitCode; }

private:
    friend class Object;
    friend class Component;
    void AddSystemOwned(std::unique_ptr<WorldSystem> s);
    // Runs `fn` on every system in order. Systems added meanwhile (a module's For(world) called from a
    // callback) join before the next phase, never in the middle of a walk.
    template <typename Fn>
    void ForEachSystem(Fn&& fn) {
        MergeNewSystems();
        ++m_walkingSystems;
        for (size_t i = 0; i < m_systems.size(); ++i) fn(*m_systems[i]);
        --m_walkingSystems;
    }
    void MergeNewSystems();
    void ActivateComponent(Component& c);    // enabled and active: OnEnable, queue Start / join lists
    void DeactivateComponent(Component& c);  // leaves lists, OnDisable
    void JoinLists(Component& c);
    void LeaveLists(Component& c);
    void PropagateActivation(Object& top);
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& c);
    std::unique_ptr<Object> TakeFromTree(Object& object);
    std::unique_ptr<Object> BuildCopy(const Object& original);

    EngineContext* m_context;
    // During a scene clear, freed roots leave empty slots (closed up when it ends): walkers skip them.
    std::vector<std::unique_ptr<Object>> m_roots;
    bool m_clearing = false;
    uint64_t m_structureEpoch = 0;
    bool m_rootHoles = false;
    size_t m_rootScan = 0;
    std::vector<std::unique_ptr<WorldSystem>> m_systems;
    std::vector<std::unique_ptr<WorldSystem>> m_newSystems;
    int m_walkingSystems = 0;
    CallbackList m_lists[size_t(FrameCallback::Count)];
    std::vector<Ref<Component>> m_pendingStarts;
    std::vector<Ref<Object>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    float m_fixedAccumulator = 0;
    bool m_quitRequested = false;
    int m_exitCode = 0;
};

}  // namespace slipway
