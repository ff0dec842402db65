#pragma once
// HandleTable: the static view over the current engine context's handle slots, which back every Ref.
#include "engine/core/EngineContext.hpp"

namespace slipway {

class HandleTable {
public:
    static Handle Allocate(void* target) { return CurrentContext().handles.Allocate(target); }
    static void Release(Handle h) { CurrentContext().handles.Release(h); }
    static void* Resolve(Handle h) { return CurrentContext().handles.Resolve(h); }
    static size_t LiveCount() { return CurrentContext().handles.LiveCount(); }
};

}  // namespace slipway
