#include "engine/ui/ValueEvent.hpp"

#include <cmath>

namespace slipway::ui {
namespace {
void InvokeWith(const Event& event, const EventArg& value) {
    // Event::Invoke runs the content calls with their stored arguments, then the listeners. Run a copy
    // whose open calls carry the value, then a copy holding only the listeners: the original stays as
    // it is, so a call that rebinds or re-fires the event mid-way sees it unchanged.
    bool open = false;
    for (const EventCall& c : event.calls) open = open || c.arg.kind == EventArg::Kind::None;
    if (!open) {
        event.Invoke();
        return;
    }
    Event calls;
    calls.calls = event.calls;
    for (EventCall& c : calls.calls)
        if (c.arg.kind == EventArg::Kind::None) c.arg = value;
    calls.Invoke();
    if (event.ListenerCount() > 0) {
        Event listeners = event;
        listeners.calls.clear();
        listeners.Invoke();
    }
}
}  // namespace

void InvokeWithValue(const Event& event, float value) {
    EventArg a;
    a.kind = EventArg::Kind::Float;
    a.floatValue = value;
    a.intValue = int(std::lround(value));
    a.boolValue = value != 0.0f;
    InvokeWith(event, a);
}

void InvokeWithValue(const Event& event, bool value) {
    EventArg a;
    a.kind = EventArg::Kind::Bool;
    a.boolValue = value;
    a.intValue = value ? 1 : 0;
    a.floatValue = value ? 1.0f : 0.0f;
    InvokeWith(event, a);
}

}  // namespace slipway::ui
