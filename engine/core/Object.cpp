#include "engine/core/Object.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace slipway {

Object::Object(World& world, std::string name)
    : m_world(&world), m_handle(HandleTable::Allocate(this)), m_name(std::move(name)), m_transform(*this) {}

Object::~Object() {
    // Children first so their handles die before ours; components in reverse order of addition.
    m_children.clear();
    while (!m_components.empty()) m_components.pop_back();
    // Released last, so handles to this object still resolve while its children and components are
    // being destroyed.
    HandleTable::Release(m_handle);
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Object '{}': layer {} is outside 0..31; keeping {}", m_name, layer, m_layer);
        return;
    }
    m_layer = layer;
}

void Object::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Outside the tree only the flag is stored, since nothing there can be active.
    if (m_inTree) m_world->PropagateActivation(*this);
}

Object* Object::GetChild(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

size_t Object::GetSiblingIndex() const {
    if (m_parent) {
        auto& v = m_parent->m_children;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].get() == this) return i;
    } else if (m_inTree) {
        for (size_t i = 0; i < m_world->rootCount(); ++i)
            if (m_world->GetRoot(i) == this) return i;
    }
    return 0;
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->m_parent)
        if (o == &ancestor) return true;
    return false;
}

// "Arm/Hook" splits at 3: "Arm" picks a direct child and "Hook" is then sought under it. Empty
// parts are skipped, so an empty path returns this object. Among equal names the first child is
// taken, with no second try if the rest of the path is not under it.
Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (auto& ch : cur->m_children)
            if (ch->m_name == part) {
                next = ch.get();
                break;
            }
        cur = next;
    }
    return const_cast<Object*>(cur);
}

Object* Object::root() {
    Object* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (newParent == m_parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Object '{}': cannot be parented under its own descendant '{}'", m_name,
                   newParent->m_name);
        return;
    }
    if (newParent && &newParent->GetWorld() != m_world) {
        Log::Error("Object '{}': cannot be parented into another world", m_name);
        return;
    }
    const Vec3 worldPos = m_transform.position();
    const Quat worldRot = m_transform.rotation();
    const Vec3 worldScale = m_transform.lossyScale();

    std::unique_ptr<Object> self = m_world->TakeFromTree(*this);
    assert(self);
    m_world->NoteStructureChange();
    const bool wasInTree = m_inTree;
    if (newParent) {
        m_parent = newParent;
        newParent->m_children.push_back(std::move(self));
        m_inTree = newParent->m_inTree;
    } else {
        m_parent = nullptr;
        m_world->m_roots.push_back(std::move(self));
        m_inTree = true;
    }
    if (worldPositionStays) {
        m_transform.SetPosition(worldPos);
        m_transform.SetRotation(worldRot);
        const Vec3 parentScale = m_parent ? m_parent->m_transform.lossyScale() : Vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        m_transform.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                                   safeDiv(worldScale.z, parentScale.z)});
    } else {
        m_transform.MarkDirty();
    }
    if (wasInTree || m_inTree) m_world->PropagateActivation(*this);
}

Component* Object::AttachComponent(std::unique_ptr<Component> component) {
    assert(component && !component->m_object);
    Component* c = component.get();
    c->m_object = this;
    c->m_type = ComponentRegistry::Find(typeid(*c));
    m_components.push_back(std::move(component));
    m_world->NoteStructureChange();
    if (m_activeInHierarchy) {
        c->m_awoken = true;
        c->Awake();
        if (c->m_enabled && m_activeInHierarchy && c->m_object) m_world->ActivateComponent(*c);
    }
    return c;
}

Component* Object::GetComponentByTypeName(std::string_view typeName) const {
    for (auto& c : m_components) {
        for (const ComponentType* t = c->m_type; t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

bool Object::SendMessage(std::string_view name) {
    bool any = false;
    // Index loop: a receiver may add components to this object.
    for (size_t i = 0; i < m_components.size(); ++i) {
        // Growing the vector moves the owning pointers, not the components, so c stays valid if
        // the receiver adds one.
        Component* c = m_components[i].get();
        if (c->m_destroyQueued) continue;
        if (c->HandleMessage(name)) any = true;
    }
    return any;
}

bool Object::SendMessage(std::string_view name, const EventArg& arg) {
    bool any = false;
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c->m_destroyQueued) continue;
        if (c->HandleMessage(name, arg)) any = true;
    }
    return any;
}

void Object::UpdateActivation() {
    // Reads the parent's computed state, so a parent must be updated before its children.
    const bool should = m_inTree && m_activeSelf && !m_dying && (!m_parent || m_parent->m_activeInHierarchy);
    if (should == m_activeInHierarchy) return;
    m_activeInHierarchy = should;
    if (should) {
        for (size_t i = 0; i < m_components.size() && m_activeInHierarchy; ++i) {
            Component* c = m_components[i].get();
            if (!c->m_awoken) {
                c->m_awoken = true;
                c->Awake();
            }
            if (c->m_enabled && m_activeInHierarchy && !c->m_live) {
                m_world->ActivateComponent(*c);
            }
        }
    } else {
        // Bumped before the components are deactivated, so code run by that already sees the new
        // epoch.
        ++m_activationEpoch;
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (c->m_live) m_world->DeactivateComponent(*c);
        }
    }
}

}  // namespace slipway
