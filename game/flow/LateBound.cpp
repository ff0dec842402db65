#include "game/flow/LateBound.hpp"

#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/World.hpp"

namespace slipway::game {

namespace {
Component* FindLive(const Object& o, std::string_view typeName) {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!o.activeInHierarchy()) return nullptr;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (c->Enabled() && c->Type() && c->Type()->name == typeName) return c;
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        if (Component* c = FindLive(*o.GetChild(i), typeName)) return c;
    return nullptr;
}
}  // namespace

bool LateBound::Call(World& world, std::string_view typeName, std::string_view method, const EventArg& arg) {
    Component* target = nullptr;
    for (size_t i = 0; i < world.rootCount() && !target; ++i)
        if (Object* root = world.GetRoot(i)) target = FindLive(*root, typeName);
    if (!target) return false;
    for (const ComponentType* t = target->Type(); t; t = t->base) {
        if (const MethodInfo* m = t->FindMethod(method); m && m->arg == arg.kind) {
            m->invoke(*target, arg);
            return true;
        }
    }
    return false;
}

bool LateBound::Call(World& world, std::string_view typeName, std::string_view method,
                     std::string_view text) {
    EventArg arg;
    arg.kind = EventArg::Kind::String;
    arg.stringValue = std::string(text);
    return Call(world, typeName, method, arg);
}

}  // namespace slipway::game
