#pragma once
// Component: the base of every behaviour and engine part attached to a scene object. The world calls
// its lifecycle hooks; a component never owns other objects and refers to them through Ref<T>.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

class Object;
class Transform;
class World;
struct ComponentType;
struct EventArg;

// Callbacks the world calls every frame; a component that does not override one is dropped from that
// list the first time the base version runs, so idle components cost nothing per frame.
enum class FrameCallback : uint8_t { FixedUpdate = 0, Update, LateUpdate, OnGUI, Count };

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *m_object; }
    Object& gameObject() const { return *m_object; }
    Transform& transform() const;
    World& GetWorld() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    Handle GetHandle() const { return m_handle; }
    // The registered type, or null for a component type that was never registered.
    const ComponentType* Type() const { return m_type; }
    const std::string& TypeName() const;

    // Lifecycle hooks (see World for the exact order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { DropCallback(FrameCallback::FixedUpdate); }
    virtual void Update() { DropCallback(FrameCallback::Update); }
    virtual void LateUpdate() { DropCallback(FrameCallback::LateUpdate); }
    virtual void OnGUI() { DropCallback(FrameCallback::OnGUI); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics hooks: `other` is the other collider component of the overlap.
    virtual void OnTriggerEnter(Component& /*other*/) {}
    virtual void OnTriggerExit(Component& /*other*/) {}
    virtual void OnCollisionEnter(Component& /*other*/) {}
    virtual void OnCollisionExit(Component& /*other*/) {}
    virtual void OnJointBreak(float /*breakForce*/) {}

    // Named messages: handlers registered at run time, in addition to the type's bindable methods.
    void OnMessage(std::string name, std::function<void()> handler);
    bool HandleMessage(std::string_view name);
    bool HandleMessage(std::string_view name, const EventArg& arg);

    bool Awoken() const { return m_awoken; }
    bool Started() const { return m_started; }

private:
    friend class Object;
    friend class World;
    friend class CallbackList;
    void DropCallback(FrameCallback cb);

    Object* m_object = nullptr;
    const ComponentType* m_type = nullptr;
    Handle m_handle;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_live = false;     // OnEnable delivered and no OnDisable since
    bool m_inLists = false;  // registered in the world's frame lists (live and started)
    bool m_destroyQueued = false;
    uint8_t m_droppedCallbacks = 0;
    uint32_t m_listSlot[size_t(FrameCallback::Count)] = {};
    std::vector<std::pair<std::string, std::function<void()>>> m_messageHandlers;
};

}  // namespace slipway
