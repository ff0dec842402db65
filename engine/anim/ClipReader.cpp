#include "engine/anim/ClipReader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/content/ContentJson.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"

namespace slipway {
namespace {

using Json = nlohmann::json;

// Times and values of a clip; far beyond any clip, well inside a float.
constexpr double kMaxClipNumber = 1e9;

// JSON pointers into the clip, escaped as the content reader escapes them.
std::string Child(const std::string& pointer, std::string_view token) {
    return ContentJson::Child(pointer, token);
}
std::string Child(const std::string& pointer, size_t index) {
    return ContentJson::Child(pointer, index);
}

// Words a value for the "got ..." half of a message. Arrays and objects are only named, so a large
// one does not flood the log.
std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return fmt::format("the string \"{}\"", j.get<std::string>());
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return fmt::format("the number {}", j.dump());
    }
}

const char* PropertyHelp() {
    return "position.x|y|z, rotation.x|y|z, scale.x|y|z, color.r|g|b|a, active or ComponentType.field";
}

struct Reader {
    const std::string& file;

    void Error(const std::string& pointer, std::string_view what) const {
        // An empty pointer means the whole document, so the message names only the file.
        if (pointer.empty())
            Log::Error("{}: {}", file, what);
        else
            Log::Error("{}:{}: {}", file, pointer, what);
    }
    void Expected(const std::string& pointer, std::string_view expectation, const Json& got) const {
        Error(pointer, fmt::format("expected {}, got {}", expectation, Describe(got)));
    }
    // Unknown keys are reported but do not reject the object, so a misspelt optional key leaves
    // its default in force.
    void CheckKeys(const Json& object, const std::string& pointer,
                   std::initializer_list<std::string_view> known) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
            std::string list;
            for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            Error(Child(pointer, it.key()), fmt::format("unknown key; expected one of {}", list));
        }
    }

    // Fills the property of `curve` from text like "rotation.y"; false (logged) when it names nothing.
    bool ReadProperty(const Json& j, const std::string& pointer, ClipCurve& curve) const {
        if (!j.is_string()) {
            Expected(pointer, PropertyHelp(), j);
            return false;
        }
        const std::string text = j.get<std::string>();
        // Handled before the dot test because this name has no dot.
        if (text == "active") {
            curve.property = ClipProperty::Active;
            return true;
        }
        const size_t dot = text.find('.');
        // Requires exactly one dot with text on both sides: "position", ".x", "scale." and "a.b.c"
        // are all refused.
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size() ||
            text.find('.', dot + 1) != std::string::npos) {
            Expected(pointer, PropertyHelp(), j);
            return false;
        }
        const std::string head = text.substr(0, dot), tail = text.substr(dot + 1);
        struct Builtin {
            const char* name;
            ClipProperty property;
            const char* channels;
        };
        static const Builtin builtins[] = {{"position", ClipProperty::Position, "xyz"},
                                           {"rotation", ClipProperty::Rotation, "xyz"},
                                           {"scale", ClipProperty::Scale, "xyz"},
                                           {"color", ClipProperty::Color, "rgba"}};
        // These names are tried before component types, so a component type called "color" could
        // not be reached from a clip.
        for (const Builtin& b : builtins) {
            if (head != b.name) continue;
            const std::string_view channels = b.channels;
            // The letter's place in the list is the channel number: y of "xyz" is 1 and a of
            // "rgba" is 3. ClipBinding uses it as the index into a channel's four curve slots, so
            // the order here must match the order in which Apply writes them.
            const size_t ch = tail.size() == 1 ? channels.find(tail[0]) : std::string_view::npos;
            if (ch == std::string_view::npos) {
                std::string list;
                for (char c : channels) list += (list.empty() ? "" : ", ") + head + "." + c;
                Expected(pointer, fmt::format("one of {}", list), j);
                return false;
            }
            curve.property = b.property;
            curve.channel = uint8_t(ch);
            return true;
        }
        // Checks the type and field against the registry at load time, so a typo is reported even
        // if the clip is never played.
        const ComponentType* type = ComponentRegistry::Find(head);
        if (!type) {
            Error(pointer, fmt::format("unknown component type '{}' in \"{}\"; expected {}", head, text,
                                       PropertyHelp()));
            return false;
        }
        // "enabled" passes without a reflected field, as ClipBinding then drives the component's
        // switch. If the type does reflect a field of that name, the field must be of an accepted
        // kind like any other.
        if (tail != "enabled" || type->FindField(tail)) {
            const FieldInfo* field = type->FindField(tail);
            // Struct stands in for a missing field: it fails the test below, and the message then
            // tells the two cases apart by `field`.
            const ValueKind kind = field ? field->type->kind : ValueKind::Struct;
            if (kind != ValueKind::Float && kind != ValueKind::Int && kind != ValueKind::Bool) {
                Error(pointer,
                      field ? fmt::format("{}.{} is a {} field; expected a float, int or bool field", head,
                                          tail, field->type->name)
                            : fmt::format(
                                  "{} has no field '{}'; expected a float, int or bool field or 'enabled'",
                                  head, tail));
                return false;
            }
        }
        curve.property = ClipProperty::ComponentField;
        curve.componentType = head;
        curve.field = tail;
        return true;
    }

    // Needs the property already filled in by ReadProperty. On/off values step because a linear
    // curve would switch between keys: from 0 at 0 s to 1 at 2 s it reaches the 0.5 threshold of
    // ClipBinding at 1 s, not at the second key.
    bool SteppedByDefault(const ClipCurve& curve) const {
        if (curve.property == ClipProperty::Active) return true;
        if (curve.property != ClipProperty::ComponentField) return false;
        const ComponentType* type = ComponentRegistry::Find(curve.componentType);
        const FieldInfo* field = type ? type->FindField(curve.field) : nullptr;
        return field ? field->type->kind == ValueKind::Bool : curve.field == "enabled";
    }

    bool ReadKeys(const Json& j, const std::string& pointer, AnimationCurve& curve) const {
        if (!j.is_array() || j.empty()) {
            Expected(pointer, "a non-empty array of [time, value] keys", j);
            return false;
        }
        curve.keys.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& k = j[i];
            const std::string at = Child(pointer, i);
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() ||
                !(k[1].is_number() || k[1].is_boolean())) {
                Expected(at, "a key [time, value] with a number time and a number or bool value", k);
                return false;
            }
            // Held to a float's range before converting: beyond it the conversion is undefined.
            const auto t = ContentJson::Number(k[0], -kMaxClipNumber, kMaxClipNumber);
            const auto v = k[1].is_boolean() ? std::optional<double>(k[1].get<bool>() ? 1.0 : 0.0)
                                             : ContentJson::Number(k[1], -kMaxClipNumber, kMaxClipNumber);
            if (!t || !v) {
                Expected(at, fmt::format("finite numbers within ±{:g}", kMaxClipNumber), k);
                return false;
            }
            const float time = float(*t);
            const float value = float(*v);
            if (!curve.keys.empty() && time < curve.keys.back().time) {
                Error(Child(at, 0), fmt::format("expected key times in order, got {} after {}", time,
                                                curve.keys.back().time));
                return false;
            }
            curve.keys.push_back({time, value});
        }
        return true;
    }

    std::optional<ClipCurve> ReadCurve(const Json& j, const std::string& pointer) const {
        if (!j.is_object()) {
            Expected(pointer, "a curve object with \"property\" and \"keys\"", j);
            return std::nullopt;
        }
        CheckKeys(j, pointer, {"path", "property", "interpolation", "keys"});
        ClipCurve curve;
        curve.pointer = pointer;
        // Without a path the curve's path stays empty, and ClipBinding then targets the root
        // object itself.
        if (auto it = j.find("path"); it != j.end()) {
            if (!it->is_string()) {
                Expected(Child(pointer, "path"), "a path of child names like \"Arm/Hook\"", *it);
                return std::nullopt;
            }
            curve.path = it->get<std::string>();
        }
        auto prop = j.find("property");
        if (prop == j.end()) {
            Error(Child(pointer, "property"), fmt::format("missing; expected {}", PropertyHelp()));
            return std::nullopt;
        }
        // Must come before the interpolation default, which depends on the property and field
        // found here.
        if (!ReadProperty(*prop, Child(pointer, "property"), curve)) return std::nullopt;
        curve.curve.interpolation = SteppedByDefault(curve) ? AnimationCurve::Interpolation::Constant
                                                            : AnimationCurve::Interpolation::Linear;
        // An explicit choice overrides the default, even linear for a bool. A wrong value is
        // logged but does not cost the curve.
        if (auto it = j.find("interpolation"); it != j.end()) {
            if (*it == "linear")
                curve.curve.interpolation = AnimationCurve::Interpolation::Linear;
            else if (*it == "constant")
                curve.curve.interpolation = AnimationCurve::Interpolation::Constant;
            else
                Expected(Child(pointer, "interpolation"), "\"linear\" or \"constant\"",
                         *it);  // keeps the default
        }
        auto keys = j.find("keys");
        if (keys == j.end()) {
            Error(Child(pointer, "keys"), "missing; expected a non-empty array of [time, value] keys");
            return std::nullopt;
        }
        if (!ReadKeys(*keys, Child(pointer, "keys"), curve.curve)) return std::nullopt;
        return curve;
    }

    std::optional<ClipEvent> ReadEvent(const Json& j, const std::string& pointer) const {
        if (!j.is_object()) {
            Expected(pointer, "an event object with \"time\" and \"method\"", j);
            return std::nullopt;
        }
        CheckKeys(j, pointer, {"time", "method", "arg"});
        ClipEvent ev;
        auto time = j.find("time");
        const auto seconds =
            time == j.end() ? std::nullopt : ContentJson::Number(*time, -kMaxClipNumber, kMaxClipNumber);
        if (!seconds) {
            Expected(Child(pointer, "time"), "a time in seconds", time == j.end() ? Json() : *time);
            return std::nullopt;
        }
        ev.time = float(*seconds);
        auto method = j.find("method");
        if (method == j.end() || !method->is_string() || method->get<std::string>().empty()) {
            Expected(Child(pointer, "method"), "the name of a method to call",
                     method == j.end() ? Json() : *method);
            return std::nullopt;
        }
        ev.method = method->get<std::string>();
        if (auto arg = j.find("arg"); arg != j.end()) {
            if (arg->is_boolean()) {
                ev.arg.kind = EventArg::Kind::Bool;
                ev.arg.boolValue = arg->get<bool>();
            } else if (arg->is_number_integer() || arg->is_number_unsigned()) {
                const auto v = ContentJson::Integer(*arg, INT_MIN, INT_MAX);
                if (!v) {
                    Expected(Child(pointer, "arg"), "a whole number within the int range", *arg);
                    return std::nullopt;
                }
                ev.arg.kind = EventArg::Kind::Int;
                ev.arg.intValue = int(*v);
            } else if (arg->is_number()) {
                const auto v = ContentJson::Number(*arg, -kMaxClipNumber, kMaxClipNumber);
                if (!v) {
                    Expected(Child(pointer, "arg"),
                             fmt::format("a finite number within ±{:g}", kMaxClipNumber), *arg);
                    return std::nullopt;
                }
                ev.arg.kind = EventArg::Kind::Float;
                ev.arg.floatValue = float(*v);
            } else if (arg->is_string()) {
                ev.arg.kind = EventArg::Kind::String;
                ev.arg.stringValue = arg->get<std::string>();
            } else {
                Expected(Child(pointer, "arg"), "an int, float, bool or string argument", *arg);
                return std::nullopt;
            }
        }
        return ev;
    }

    // Used for the duplicate message only; component fields all read "field" there.
    static std::string_view PropertyName(const ClipCurve& c) {
        switch (c.property) {
            case ClipProperty::Position:
                return "position";
            case ClipProperty::Rotation:
                return "rotation";
            case ClipProperty::Scale:
                return "scale";
            case ClipProperty::Color:
                return "color";
            case ClipProperty::Active:
                return "active";
            case ClipProperty::ComponentField:
                return "field";
        }
        return "";
    }
    // The channel is part of the comparison, so rotation.x and rotation.y of one object are
    // different targets. Paths are compared as text.
    static bool SameTarget(const ClipCurve& a, const ClipCurve& b) {
        return a.path == b.path && a.property == b.property && a.channel == b.channel &&
               a.componentType == b.componentType && a.field == b.field;
    }

    std::shared_ptr<AnimationClip> Read(std::string_view text) const {
        // The shared reader logs its errors in the same "file:pointer: what" shape as the ones below.
        LoadReport report;
        std::optional<Json> parsed = ContentJson::Parse<Json>(text, file, report);
        if (!parsed) return nullptr;
        const Json& root = *parsed;
        if (!root.is_object()) {
            Expected("", "a clip object with \"curves\" and \"events\"", root);
            return nullptr;
        }
        CheckKeys(root, "", {"name", "length", "wrap", "curves", "events"});
        auto clip = std::make_shared<AnimationClip>();
        clip->file = file;
        clip->name = std::filesystem::path(file).stem().string();
        if (auto it = root.find("name"); it != root.end()) {
            if (it->is_string() && !it->get<std::string>().empty())
                clip->name = it->get<std::string>();
            else
                Expected("/name", fmt::format("a clip name (keeping \"{}\")", clip->name), *it);
        }
        if (auto it = root.find("wrap"); it != root.end()) {
            static const std::pair<const char*, WrapMode> modes[] = {
                {"once", WrapMode::Once},
                {"loop", WrapMode::Loop},
                {"pingPong", WrapMode::PingPong},
                {"clampForever", WrapMode::ClampForever}};
            bool found = false;
            for (auto& [n, m] : modes)
                if (*it == n) {
                    clip->wrapMode = m;
                    found = true;
                }
            if (!found)
                Expected("/wrap", "\"once\", \"loop\", \"pingPong\" or \"clampForever\" (keeping \"once\")",
                         *it);
        }
        std::optional<float> length;
        if (auto it = root.find("length"); it != root.end()) {
            if (const auto seconds = ContentJson::Number(*it, 0.0, kMaxClipNumber))
                length = float(*seconds);
            else
                Expected("/length", "a length in seconds, 0 or more (using the last key or event time)", *it);
        }

        if (auto it = root.find("curves"); it != root.end()) {
            if (!it->is_array())
                Expected("/curves", "an array of curves", *it);
            else
                for (size_t i = 0; i < it->size(); ++i) {
                    const std::string at = Child("/curves", i);
                    std::optional<ClipCurve> curve = ReadCurve((*it)[i], at);
                    if (!curve) continue;
                    auto dup = std::find_if(clip->curves.begin(), clip->curves.end(),
                                            [&](const ClipCurve& c) { return SameTarget(c, *curve); });
                    if (dup != clip->curves.end()) {
                        Error(at, fmt::format(
                                      "expected one curve per property; {} '{}' is already animated by {}",
                                      PropertyName(*curve), curve->path, dup->pointer));
                        continue;
                    }
                    clip->curves.push_back(std::move(*curve));
                }
        }
        std::vector<std::pair<ClipEvent, std::string>> events;
        if (auto it = root.find("events"); it != root.end()) {
            if (!it->is_array())
                Expected("/events", "an array of events", *it);
            else
                for (size_t i = 0; i < it->size(); ++i)
                    if (auto ev = ReadEvent((*it)[i], Child("/events", i)))
                        events.emplace_back(std::move(*ev), Child("/events", i));
        }

        if (length) {
            clip->length = *length;
        } else {
            for (const ClipCurve& c : clip->curves)
                clip->length = std::max(clip->length, c.curve.keys.back().time);
            for (const auto& e : events) clip->length = std::max(clip->length, e.first.time);
        }
        for (auto& [ev, at] : events) {
            if (ev.time < 0 || ev.time > clip->length) {
                Expected(Child(at, "time"), fmt::format("a time from 0 to the clip length {}", clip->length),
                         Json(ev.time));
                continue;
            }
            clip->events.push_back(std::move(ev));
        }
        clip->Finish();
        return clip;
    }
};

}  // namespace

// The temporary Reader lives until Read returns, so its reference to `file` stays valid
// throughout.
std::shared_ptr<AnimationClip> ClipReader::Read(std::string_view text, const std::string& file) {
    return Reader{file}.Read(text);
}

}  // namespace slipway
