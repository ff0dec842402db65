#pragma once
// LateBound: calls a bindable method on a singleton of a subsystem that may not be part of the build
// or the scene yet (sound manager, analytics, advertising), found by its registered type name. When
// none exists the call is skipped and false returned, which is the game's rule for absent singletons.
#include <string_view>

#include "engine/core/Event.hpp"

namespace slipway {
class World;
}

namespace slipway::game {

class LateBound {
public:
    LateBound() = delete;

    // The first enabled component, on an active object, whose registered type is `typeName`, gets
    // `method` with `arg`. False when there is none or it has no such method taking that argument.
    static bool Call(World& world, std::string_view typeName, std::string_view method,
                     const EventArg& arg = {});
    static bool Call(World& world, std::string_view typeName, std::string_view method, std::string_view text);
};

}  // namespace slipway::game
