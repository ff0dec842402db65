#pragma once
// A handle to a running routine or delayed call; stopping a handle that already ended is harmless.
#include <cstdint>

namespace slipway {

struct RoutineHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace slipway
