#pragma once
// Invoking an Event that carries a value (a slider's or toggle's change): content calls bound without
// a fixed argument receive the value, calls with one keep it, code listeners run after them as usual.
#include "engine/core/Event.hpp"

namespace slipway::ui {

// A float value reaches float methods as is, int methods rounded and bool methods as "not zero".
void InvokeWithValue(const Event& event, float value);
// A bool value reaches bool methods as is, and int or float methods as 0 or 1.
void InvokeWithValue(const Event& event, bool value);

}  // namespace slipway::ui
