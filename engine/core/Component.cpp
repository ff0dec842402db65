#include "engine/core/Component.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"

namespace slipway {

Component::Component() : m_handle(HandleTable::Allocate(static_cast<Component*>(this))) {}

Component::~Component() {
    // The lists refer to this component, so it must leave them before its memory goes.
    if (m_inLists && m_object) m_object->GetWorld().LeaveLists(*this);
    HandleTable::Release(m_handle);
}

Transform& Component::transform() const {
    return m_object->transform();
}
World& Component::GetWorld() const {
    return m_object->GetWorld();
}

const std::string& Component::TypeName() const {
    static const std::string unregistered = "<unregistered>";
    return m_type ? m_type->name : unregistered;
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_object && m_object->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_object || !m_awoken) return;
    World& w = m_object->GetWorld();
    if (enabled && m_object->activeInHierarchy() && !m_live && !m_destroyQueued)
        w.ActivateComponent(*this);
    else if (!enabled && m_live)
        w.DeactivateComponent(*this);
}

void Component::DropCallback(FrameCallback cb) {
    // One bit per callback: LateUpdate is 2, so it sets 1 << 2 = 4.
    m_droppedCallbacks |= uint8_t(1u << unsigned(cb));
    if (m_inLists && m_object) m_object->GetWorld().m_lists[size_t(cb)].Remove(this, cb);
}

void Component::OnMessage(std::string name, std::function<void()> handler) {
    m_messageHandlers.emplace_back(std::move(name), std::move(handler));
}

bool Component::HandleMessage(std::string_view name) {
    bool handled = false;
    for (const ComponentType* t = m_type; t && !handled; t = t->base) {
        // A method that takes an argument is passed over and the search goes on in the base type.
        if (const MethodInfo* m = t->FindMethod(name); m && m->arg == EventArg::Kind::None) {
            m->invoke(*this, EventArg{});
            handled = true;
        }
    }
    // These run even when a method of the type already handled the message.
    for (auto& [n, fn] : m_messageHandlers)
        if (n == name) {
            fn();
            handled = true;
        }
    return handled;
}

// Run-time handlers take no argument, so only registered methods of the matching kind are tried.
bool Component::HandleMessage(std::string_view name, const EventArg& arg) {
    for (const ComponentType* t = m_type; t; t = t->base)
        if (const MethodInfo* m = t->FindMethod(name); m && m->arg == arg.kind) {
            m->invoke(*this, arg);
            return true;
        }
    return false;
}

}  // namespace slipway
