#pragma once
// Object: a node of the scene tree. It owns its components and children; everything else refers to
// it through Ref<Object>. Structural changes (destroy) are deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ComponentCast.hpp"
#include "engine/core/Handle.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"

namespace slipway {

class World;
struct EventArg;

class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& GetWorld() const { return *m_world; }
    Handle GetHandle() const { return m_handle; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Activation sends OnEnable/OnDisable (and a first Awake) to the subtree whose state changes.
    void SetActive(bool active);
    // Changes every time the object stops being active in the hierarchy or is destroyed; routines
    // compare it to know their owner went away.
    uint32_t ActivationEpoch() const { return m_activationEpoch; }
    bool IsDestroyQueued() const { return m_destroyQueued || m_dying; }

    // Tree.
    Object* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    // Child by index, or null when out of range.
    Object* GetChild(size_t index) const;
    size_t GetSiblingIndex() const;
    // Re-parents (null: to the scene root). worldPositionStays keeps the world pose, else the local one.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Object& ancestor) const;
    // Finds a descendant by a slash-separated path of names ("Arm/Hook").
    Object* Find(std::string_view path) const;
    Object* root();

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    size_t componentCount() const { return m_components.size(); }
    Component* GetComponentAt(size_t i) const {
        return i < m_components.size() ? m_components[i].get() : nullptr;
    }
    Component* GetComponentByTypeName(std::string_view typeName) const;

    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Own object first, then the nearest ancestor that has one.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->m_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Own object and descendants in pre-order; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : m_children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        GetComponents<T>(out);
        for (auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    // Calls the named method on every component of this object that registered it. Returns whether
    // any did; no receiver is not an error.
    bool SendMessage(std::string_view name);
    // The same with an argument: only methods registered with an argument of `arg`'s kind are called.
    bool SendMessage(std::string_view name, const EventArg& arg);

private:
    friend class World;
    friend class Transform;
    void UpdateActivation();  // fires callbacks for this object's own state change

    World* m_world;
    Handle m_handle;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // becomes true when attached under an active parent
    bool m_destroyQueued = false;      // Destroy() was called; it happens at the end of the frame
    bool m_dying = false;              // being torn down now: never wakes again
    bool m_survivor = false;
    bool m_inTree = false;  // attached to the world (as a root or under one)
    uint32_t m_activationEpoch = 0;
    Object* m_parent = nullptr;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::vector<std::unique_ptr<Object>> m_children;
};

}  // namespace slipway
