#pragma once
// Event: a list of calls set in content (target object, component type, method, optional argument)
// plus listeners added from code. Buttons, sliders and pointer handlers expose one each.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

class Component;

struct EventArg {
    enum class Kind { None, Int, Float, Bool, String, Object, Color };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    std::string stringValue;
    Ref<Object> objectValue;
    Color colorValue;  // passed from code only (SendMessage); content binds no colours
};

struct EventCall {
    Ref<Object> target;
    std::string component;  // registered type name, or "Object" for the object itself (SetActive)
    std::string method;
    EventArg arg;
};

class Event {
public:
    std::vector<EventCall> calls;

    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t ListenerCount() const { return m_listeners.size(); }
    // Runs the content calls in order, then the code listeners. A call whose target is gone or whose
    // method does not exist logs an error and is skipped.
    void Invoke() const;

private:
    std::vector<std::function<void()>> m_listeners;
};

// An event that carries a value (a slider's number, a toggle's state): content calls bound without a
// fixed argument receive the value at run time, so the loader accepts them without "arg".
class ValueEvent : public Event {};

}  // namespace slipway
