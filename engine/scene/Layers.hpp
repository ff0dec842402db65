#pragma once
// Layer names (0..31) from content/layers.json, so content and code can name layers.
#include <string>
#include <string_view>

namespace slipway {

class Layers {
public:
    // Loads `{ "layers": { "Default": 0, "Ground": 8, ... } }`; errors are logged and the file's valid
    // entries kept. "Default" is always layer 0.
    static bool Load(std::string_view contentPath = "layers.json");
    // -1 when the name is unknown.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static unsigned GetMask(std::initializer_list<std::string_view> names);
    static void Set(std::string name, int layer);
};

}  // namespace slipway
