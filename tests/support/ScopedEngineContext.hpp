#pragma once
// A fresh engine context for one test, current from construction to destruction: its own clock, handle
// table, input, stored settings (in memory), content root, services, canvases and audio device, all at
// their start values. Declare it before anything that lives in the context (a World, objects, a scene
// helper), so that it is made first and goes last; the context that was current before comes back.
#include "engine/core/EngineContext.hpp"

namespace slipway::test {

class ScopedEngineContext {
public:
    ScopedEngineContext() : m_previous(GetCurrentContext()) { SetCurrentContext(&m_context); }
    ~ScopedEngineContext() { SetCurrentContext(m_previous); }
    ScopedEngineContext(const ScopedEngineContext&) = delete;
    ScopedEngineContext& operator=(const ScopedEngineContext&) = delete;

    EngineContext& Context() { return m_context; }

private:
    EngineContext m_context;
    EngineContext* m_previous;
};

}  // namespace slipway::test
