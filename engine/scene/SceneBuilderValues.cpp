#include "engine/scene/SceneBuilder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Event.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneBuilderDetail.hpp"

namespace slipway {
using nlohmann::json;
using scene_detail::Describe;
using scene_detail::Escape;

namespace scene_detail {
bool ReadFloats(const json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        // Beyond a float's range the conversion is undefined; such a vector is refused whole.
        const auto v = ContentJson::Number(j[i], -kFloatMax, kFloatMax);
        if (!v) return false;
        out[i] = float(*v);
    }
    return true;
}
}  // namespace scene_detail
using scene_detail::kFloatMax;
using scene_detail::ReadFloats;

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
bool ParseHexColor(const std::string& s, Color& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        v[i] = float(hi * 16 + lo) / 255.0f;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
}
}  // namespace

void SceneBuilder::ParseValue(const ValueType& type, void* address, const json& j, const std::string& pointer,
                              Scope& scope, Object* context) {
    const std::string& file = scope.file;
    auto expected = [&](const char* what) {
        Error(file, pointer, fmt::format("expected {}, got {}", what, Describe(j)));
    };
    float v[4];
    switch (type.kind) {
        case ValueKind::Bool:
            if (j.is_boolean())
                *static_cast<bool*>(address) = j.get<bool>();
            else
                expected("true or false");
            break;
        case ValueKind::Int: {
            const auto lo =
                int64_t(m_range ? std::ceil(std::max(m_range->min, double(INT32_MIN))) : INT32_MIN);
            const auto hi =
                int64_t(m_range ? std::floor(std::min(m_range->max, double(INT32_MAX))) : INT32_MAX);
            if (const auto number = ContentJson::Integer(j, lo, hi))
                *static_cast<int*>(address) = int(*number);
            else
                expected(fmt::format("a whole number from {} to {}", lo, hi).c_str());
            break;
        }
        case ValueKind::Float: {
            const double lo = m_range ? std::max(m_range->min, -kFloatMax) : -kFloatMax;
            const double hi = m_range ? std::min(m_range->max, kFloatMax) : kFloatMax;
            if (const auto number = ContentJson::Number(j, lo, hi))
                *static_cast<float*>(address) = float(*number);
            else if (m_range)
                expected(fmt::format("a number from {:g} to {:g}", lo, hi).c_str());
            else
                expected("a finite number within a float's range");
            break;
        }
        case ValueKind::String:
            if (j.is_string())
                *static_cast<std::string*>(address) = j.get<std::string>();
            else
                expected("a string");
            break;
        case ValueKind::Vector2:
            if (ReadFloats(j, v, 2))
                *static_cast<Vec2*>(address) = {v[0], v[1]};
            else
                expected("[x, y]");
            break;
        case ValueKind::Vector3:
            if (ReadFloats(j, v, 3))
                *static_cast<Vec3*>(address) = {v[0], v[1], v[2]};
            else
                expected("[x, y, z]");
            break;
        case ValueKind::Vector4:
            if (ReadFloats(j, v, 4))
                *static_cast<Vec4*>(address) = {v[0], v[1], v[2], v[3]};
            else
                expected("[x, y, z, w]");
            break;
        case ValueKind::Quaternion:
            if (ReadFloats(j, v, 3))
                *static_cast<Quat*>(address) = math::FromEuler({v[0], v[1], v[2]});
            else if (ReadFloats(j, v, 4))
                *static_cast<Quat*>(address) = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
            else
                expected("Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
            break;
        case ValueKind::Color: {
            Color c;
            if (ReadFloats(j, v, 3))
                *static_cast<Color*>(address) = {v[0], v[1], v[2], 1.0f};
            else if (ReadFloats(j, v, 4))
                *static_cast<Color*>(address) = {v[0], v[1], v[2], v[3]};
            else if (j.is_string() && ParseHexColor(j.get<std::string>(), c))
                *static_cast<Color*>(address) = c;
            else
                expected("a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
            break;
        }
        case ValueKind::Enum: {
            int value = 0;
            if (j.is_string() && type.EnumFromName(j.get<std::string>(), value)) {
                *static_cast<int*>(address) = value;
            } else if (const auto n = ContentJson::Integer(j, INT32_MIN, INT32_MAX);
                       n && type.EnumName(int(*n))) {
                *static_cast<int*>(address) = int(*n);
            } else {
                std::string names;
                for (auto& e : type.enumValues) names += (names.empty() ? "" : ", ") + e.name;
                expected(fmt::format("one of {}", names).c_str());
            }
            break;
        }
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef:
            if (j.is_null()) break;
            if (!j.is_object() || !(j.contains("ref") || j.contains("path"))) {
                expected("a reference {\"ref\": id} or {\"path\": \"A/B\"} or null");
                break;
            }
            m_fixups.push_back(Fixup{address, &type, j, file, pointer, &scope, context, m_pendingContext});
            break;
        case ValueKind::Asset: {
            if (!j.is_string()) {
                expected("a content path");
                break;
            }
            const std::string path = j.get<std::string>();
            if (path.empty()) break;
            if (!Content::Exists(path)) {
                Error(file, pointer, fmt::format("missing asset '{}'", path));
                break;
            }
            std::shared_ptr<void> value;
            if (AssetLoaders::Has(type.assetType)) {
                value = AssetLoaders::Load(type.assetType, path);
                if (!value)
                    Error(file, pointer,
                          fmt::format("asset '{}' could not be loaded as {}", path, type.assetType));
            }
            type.assetSet(address, path, std::move(value));
            break;
        }
        case ValueKind::Struct:
            if (!j.is_object()) {
                expected("an object");
                break;
            }
            for (auto& [key, value] : j.items()) {
                const FieldInfo* f = type.FindField(key);
                if (!f) {
                    Error(file, pointer + "/" + Escape(key), fmt::format("no field '{}' here", key));
                    continue;
                }
                const FieldInfo* outer = m_range;
                m_range = f->hasRange ? f : nullptr;
                ParseValue(*f->type, f->access(address), value, pointer + "/" + Escape(key), scope, context);
                m_range = outer;
            }
            break;
        case ValueKind::List:
            if (!j.is_array()) {
                expected("an array");
                break;
            }
            type.listResize(address, j.size());
            for (size_t i = 0; i < j.size(); ++i)
                ParseValue(*type.element, type.listAt(address, i), j[i], pointer + "/" + std::to_string(i),
                           scope, context);
            break;
        case ValueKind::Event: {
            if (!j.is_array()) {
                expected("an array of calls");
                break;
            }
            auto* ev = static_cast<Event*>(address);
            ev->calls.clear();
            ev->calls.reserve(j.size());  // fixups keep pointers into this vector
            for (size_t i = 0; i < j.size(); ++i) {
                const json& cj = j[i];
                const std::string ptr = pointer + "/" + std::to_string(i);
                if (!cj.is_object() || !cj.contains("target") || !cj.contains("method") ||
                    !cj["method"].is_string() || (cj.contains("component") && !cj["component"].is_string())) {
                    Error(
                        file, ptr,
                        "expected {\"target\": ref, \"component\": type, \"method\": name, \"arg\": value}");
                    continue;
                }
                EventCall& call = ev->calls.emplace_back();
                call.component = cj.value("component", std::string("Object"));
                call.method = cj["method"].get<std::string>();
                m_eventFixups.push_back(EventFixup{&call, type.dynamicArgument, cj["target"],
                                                   cj.value("arg", json()), file, ptr, &scope, context,
                                                   m_pendingContext});
            }
            break;
        }
    }
}

}  // namespace slipway
