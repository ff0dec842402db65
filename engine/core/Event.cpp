#include "engine/core/Event.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway {

void Event::Invoke() const {
    // Copy: a call may change this event (a button rebinding itself).
    const std::vector<EventCall> snapshot = calls;
    for (const EventCall& call : snapshot) {
        Object* target = call.target.Get();
        if (!target) {
            Log::Error("Event: call {}.{} has no target (destroyed or never set)", call.component,
                       call.method);
            continue;
        }
        if (call.component == "Object") {
            if (call.method == "SetActive" && call.arg.kind == EventArg::Kind::Bool)
                target->SetActive(call.arg.boolValue);
            else
                Log::Error("Event: object '{}' has no bindable method {}", target->name(), call.method);
            continue;
        }
        Component* c = target->GetComponentByTypeName(call.component);
        if (!c) {
            Log::Error("Event: object '{}' has no component {}", target->name(), call.component);
            continue;
        }
        const MethodInfo* m = nullptr;
        for (const ComponentType* t = c->Type(); t && !m; t = t->base) m = t->FindMethod(call.method);
        if (!m) {
            Log::Error("Event: {} on '{}' has no bindable method {}", call.component, target->name(),
                       call.method);
            continue;
        }
        m->invoke(*c, call.arg);
    }
    const auto listeners = m_listeners;
    for (auto& l : listeners) l();
}

}  // namespace slipway
