#include "engine/scene/Layers.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Content.hpp"

namespace slipway {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

void Layers::Set(std::string name, int layer) {
    if (layer < 0 || layer > 31) return;
    Names()[size_t(layer)] = std::move(name);
}

bool Layers::Load(std::string_view contentPath) {
    auto text = Content::ReadText(contentPath);
    if (!text) return false;
    LoadReport report;
    const std::string file(contentPath);
    auto doc = ContentJson::Parse<nlohmann::json>(*text, file, report);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("layers") || !(*doc)["layers"].is_object()) {
        report.Add(file, "/layers", "expected an object of layer names to numbers 0..31");
        return false;
    }
    for (auto& [name, value] : (*doc)["layers"].items()) {
        const auto layer = ContentJson::Integer(value, 0, 31);
        if (!layer) {
            report.Add(file, ContentJson::Child("/layers", name),
                       "expected an integer from 0 to 31, got " + ContentJson::Describe(value));
            continue;
        }
        Set(name, int(*layer));
    }
    return report.Ok();
}

int Layers::NameToLayer(std::string_view name) {
    auto& n = Names();
    // The lowest layer wins when two share a name, and unnamed slots never match.
    for (size_t i = 0; i < n.size(); ++i)
        if (!n[i].empty() && n[i] == name) return int(i);
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[size_t(layer)];
}

// Unknown names add no bit. With "Ground" at 8 the mask is 1 << 8, or 256.
unsigned Layers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << unsigned(l);
    return mask;
}

}  // namespace slipway
