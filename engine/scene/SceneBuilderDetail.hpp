#pragma once
// Private to engine/scene: what the scene builder's files share (the builder's pending references and the
// JSON helpers its messages use). SceneBuilder.cpp builds objects and components, SceneBuilderValues.cpp
// reads a field's value, SceneBuilderReferences.cpp resolves references once everything is built.
#include <cstddef>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneBuilder.hpp"

namespace slipway {

struct SceneBuilder::Fixup {
    void* address;
    const ValueType* type;
    nlohmann::json value;
    std::string file, pointer;
    Scope* scope;
    Object* context;
    Component* component;  // the field's owner, whose object is the context for relative paths
};

struct SceneBuilder::EventFixup {
    EventCall* call;
    bool dynamicArgument;
    nlohmann::json target, arg;
    std::string file, pointer;
    Scope* scope;
    Object* context;
    Component* component;
};

namespace scene_detail {
// A value as a message quotes it: its JSON, cut to 40 characters.
std::string Describe(const nlohmann::json& j);
// JSON pointer escaping for a key.
std::string Escape(const std::string& key);
inline constexpr double kFloatMax = double(std::numeric_limits<float>::max());
// An array of exactly n numbers within a float's range into out; anything else is refused whole.
bool ReadFloats(const nlohmann::json& j, float* out, size_t n);
}  // namespace scene_detail

}  // namespace slipway
