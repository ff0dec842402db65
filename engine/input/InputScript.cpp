#include "engine/input/InputScript.hpp"

#include "engine/content/ContentJson.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cmath>
#include <span>

namespace slipway {
namespace {

using json = ContentJson::Value;

// Scripted fingers stay clear of the ids a real touch screen hands out.
constexpr int64_t kScriptFingerBase = int64_t(1) << 40;
// Timed entries are due when the frame's clock reaches them; allow for the rounding of summed frame steps.
constexpr double kTimeSlack = 1e-6;

// The resolver is the UI's of the same engine context (its event system's).
struct ResolverState : ContextState {
    InputScript::TargetResolver resolver;
};
InputScript::TargetResolver& Resolver() {
    return CurrentContext().State<ResolverState>().resolver;
}

struct ActionName {
    std::string_view name;
    InputScript::Action action;
};
constexpr ActionName kActions[] = {
    {"axis", InputScript::Action::Axis},
    {"press", InputScript::Action::Press},
    {"release", InputScript::Action::Release},
    {"tap", InputScript::Action::Tap},
    {"pointerDown", InputScript::Action::PointerDown},
    {"pointerMove", InputScript::Action::PointerMove},
    {"pointerUp", InputScript::Action::PointerUp},
    {"acceleration", InputScript::Action::Acceleration},
    {"quit", InputScript::Action::Quit},
};
// Fields an entry may carry besides "time", "frame" and "do".
std::span<const std::string_view> AllowedFields(InputScript::Action action) {
    static constexpr std::string_view axis[] = {"name", "value"};
    static constexpr std::string_view press[] = {"key", "button"};
    static constexpr std::string_view pointer[] = {"pointer", "position", "target"};
    static constexpr std::string_view acceleration[] = {"value"};
    using A = InputScript::Action;
    switch (action) {
        case A::Axis:
            return axis;
        case A::Press:
        case A::Release:
        case A::Tap:
            return press;
        case A::PointerDown:
        case A::PointerMove:
        case A::PointerUp:
            return pointer;
        case A::Acceleration:
            return acceleration;
        case A::Quit:
            break;
    }
    return {};
}

constexpr std::string_view kActionList =
    "\"axis\", \"press\", \"release\", \"tap\", \"pointerDown\", \"pointerMove\", \"pointerUp\", "
    "\"acceleration\" or \"quit\"";

}  // namespace

class InputScriptReader {
public:
    // A map that was never read from a file is treated like no map at all, which turns the check
    // for declared names off.
    InputScriptReader(InputScript& script, std::string_view fileName, const InputMap* map)
        : m_script(script), m_file(fileName), m_map(map && map->IsLoaded() ? map : nullptr) {}

    static std::optional<InputScript> Build(const json& root, std::string_view fileName,
                                            const InputMap* map) {
        InputScript script;
        script.m_fileName = std::string(fileName);
        InputScriptReader reader(script, fileName, map);
        reader.Read(root);
        if (reader.m_errors > 0) {
            Log::Error("{}: input script refused ({} error{}); nothing of it is applied", fileName,
                       reader.m_errors, reader.m_errors == 1 ? "" : "s");
            return std::nullopt;
        }
        auto byKey = [](const InputScript::Entry& a, const InputScript::Entry& b) {
            return a.byFrame ? a.frame < b.frame : a.time < b.time;
        };
        std::stable_sort(script.m_byFrame.begin(), script.m_byFrame.end(), byKey);
        std::stable_sort(script.m_byTime.begin(), script.m_byTime.end(), byKey);
        return script;
    }

private:
    InputScript& m_script;
    std::string_view m_file;
    const InputMap* m_map;
    int m_errors = 0;

    void Read(const json& root) {
        if (!root.is_object() || !root.contains("events")) {
            Error("", "an object with an \"events\" array", root);
            return;
        }
        for (const auto& [key, value] : root.items())
            if (key != "events")
                Error(ContentJson::Child("", key), "only \"events\" at the top level", value);
        const json& events = root["events"];
        if (!events.is_array()) {
            Error("/events", "an array of entries", events);
            return;
        }
        for (size_t i = 0; i < events.size(); ++i) ReadEntry(events[i], ContentJson::Child("/events", i), i);
    }

    void Error(std::string_view ptr, std::string_view expected, const json& got) {
        ++m_errors;
        Log::Error("{}:{}: expected {}, got {}", m_file, ptr.empty() ? "/" : ptr, expected,
                   ContentJson::Describe(got));
    }
    void ErrorText(std::string_view ptr, std::string_view text) {
        ++m_errors;
        Log::Error("{}:{}: {}", m_file, ptr.empty() ? "/" : ptr, text);
    }

    // The member, or null when the entry has none (a const object's operator[] would read past its end).
    static const json& Field(const json& e, const char* field) {
        static const json missing;
        const auto it = e.find(field);
        return it == e.end() ? missing : *it;
    }

    // Values become floats: beyond a float's range the conversion is undefined.
    static constexpr double kFloatMax = 3.4028234663852886e38;

    bool Number(const json& e, const std::string& ptr, const char* field, double& out) {
        const json& v = Field(e, field);
        if (const auto n = ContentJson::Number(v, -kFloatMax, kFloatMax)) {
            out = *n;
            return true;
        }
        Error(ContentJson::Child(ptr, field), "a finite number", v);
        return false;
    }

    template <size_t N>
    bool Vector(const json& e, const std::string& ptr, const char* field, float (&out)[N]) {
        const json& v = Field(e, field);
        bool ok = v.is_array() && v.size() == N;
        for (size_t i = 0; ok && i < N; ++i) {
            const auto n = ContentJson::Number(v[i], -kFloatMax, kFloatMax);
            ok = n.has_value();
            if (ok) out[i] = float(*n);
        }
        if (!ok) Error(ContentJson::Child(ptr, field), fmt::format("an array of {} finite numbers", N), v);
        return ok;
    }

    bool Name(const json& e, const std::string& ptr, const char* field, std::string& out) {
        const json& v = Field(e, field);
        if (v.is_string() && !v.get<std::string>().empty()) {
            out = v.get<std::string>();
            return true;
        }
        Error(ContentJson::Child(ptr, field), "a non-empty name", v);
        return false;
    }

    void Declared(bool declared, const std::string& ptr, std::string_view kind, std::string_view section,
                  const std::string& name) {
        // Without a map the callers pass declared as false, so the test of m_map is needed to keep
        // unchecked names from being reported.
        if (declared || !m_map) return;
        ErrorText(ptr, fmt::format("{} \"{}\" is not declared in {} (expected a name under /{})", kind, name,
                                   m_map->FileName(), section));
    }

    void ReadEntry(const json& e, const std::string& ptr, size_t order) {
        if (!e.is_object()) return Error(ptr, "an entry object with \"time\" or \"frame\" and \"do\"", e);
        InputScript::Entry entry;
        entry.order = order;
        entry.jsonPointer = ptr;

        const bool hasTime = e.contains("time"), hasFrame = e.contains("frame");
        if (hasTime == hasFrame) {
            ErrorText(ptr, "expected exactly one of \"time\" (seconds) or \"frame\" (frame number)");
        } else if (hasTime) {
            const json& t = e["time"];
            if (t.is_number() && std::isfinite(t.get<double>()) && t.get<double>() >= 0.0)
                entry.time = t.get<double>();
            else
                Error(ptr + "/time", "a number of seconds >= 0", t);
        } else {
            const json& f = e["frame"];
            entry.byFrame = true;
            if (f.is_number_integer() && f.get<int64_t>() >= 0)
                entry.frame = f.get<int64_t>();
            else
                Error(ptr + "/frame", "a whole frame number >= 0", f);
        }

        const json* what = e.contains("do") ? &e["do"] : nullptr;
        const ActionName* action = nullptr;
        if (what && what->is_string())
            for (const auto& a : kActions)
                if (a.name == what->get<std::string>()) action = &a;
        if (!what) return ErrorText(ptr, fmt::format("missing \"do\"; expected one of {}", kActionList));
        if (!action) return Error(ptr + "/do", fmt::format("one of {}", kActionList), *what);
        entry.action = action->action;

        using A = InputScript::Action;
        switch (entry.action) {
            case A::Axis: {
                double value = 0.0;
                if (Name(e, ptr, "name", entry.name))
                    Declared(m_map && m_map->FindAxis(entry.name), ptr + "/name", "axis", "axes", entry.name);
                if (Number(e, ptr, "value", value)) entry.value = float(value);
                break;
            }
            case A::Press:
            case A::Release:
            case A::Tap: {
                const bool hasKey = e.contains("key"), hasButton = e.contains("button");
                if (hasKey == hasButton) {
                    ErrorText(ptr,
                              "expected exactly one of \"key\" (a key name) or \"button\" (a button name)");
                } else if (hasKey) {
                    const json& k = e["key"];
                    std::optional<Key> key;
                    if (k.is_string()) key = KeyFromName(k.get<std::string>());
                    if (key)
                        entry.key = *key;
                    else
                        Error(ptr + "/key",
                              "a key name such as \"Escape\", \"W\", \"Left\", \"Space\" or \"F1\"", k);
                } else if (Name(e, ptr, "button", entry.name)) {
                    Declared(m_map && m_map->FindButton(entry.name), ptr + "/button", "button", "buttons",
                             entry.name);
                }
                break;
            }
            case A::PointerDown:
            case A::PointerMove:
            case A::PointerUp: {
                if (e.contains("pointer")) {
                    const json& p = e["pointer"];
                    if (p.is_number_integer() && p.get<int64_t>() >= 0 &&
                        p.get<int64_t>() < InputState::kMaxTouches)
                        entry.pointer = p.get<int>();
                    else
                        Error(ptr + "/pointer",
                              fmt::format("a pointer number from 0 to {}", InputState::kMaxTouches - 1), p);
                }
                const bool hasPosition = e.contains("position"), hasTarget = e.contains("target");
                if (hasPosition && hasTarget) {
                    ErrorText(ptr, "expected \"position\" or \"target\", not both");
                } else if (hasPosition) {
                    float xy[2] = {0.0f, 0.0f};
                    entry.hasPosition = Vector(e, ptr, "position", xy);
                    entry.position = {xy[0], xy[1]};
                } else if (hasTarget) {
                    Name(e, ptr, "target", entry.target);
                } else if (entry.action == A::PointerDown) {
                    ErrorText(ptr,
                              "expected \"position\" ([x, y] in pixels) or \"target\" (a UI target name) "
                              "for a pointerDown");
                }
                break;
            }
            case A::Acceleration: {
                float g[3] = {0.0f, 0.0f, 0.0f};
                Vector(e, ptr, "value", g);
                entry.acceleration = {g[0], g[1], g[2]};
                break;
            }
            case A::Quit:
                break;
        }

        for (const auto& [key, value] : e.items()) {
            if (key == "time" || key == "frame" || key == "do") continue;
            const auto allowed = AllowedFields(entry.action);
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                ErrorText(ContentJson::Child(ptr, key),
                          fmt::format("unknown field for \"do\": \"{}\"", action->name));
        }
        (entry.byFrame ? m_script.m_byFrame : m_script.m_byTime).push_back(std::move(entry));
    }
};

void InputScript::SetTargetResolver(TargetResolver resolver) {
    Resolver() = std::move(resolver);
}

std::optional<InputScript> InputScript::Load(const std::string& path, const InputMap* map) {
    LoadReport report;
    auto root = ContentJson::Read(path, report);
    // Any error refuses a script, an out-of-range number as much as a syntax error.
    if (!root || !report.Ok()) {
        Log::Error("{}: input script refused", path);
        return std::nullopt;
    }
    return InputScriptReader::Build(*root, path, map);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view fileName,
                                              const InputMap* map) {
    LoadReport report;
    const std::string name(fileName);
    auto root = ContentJson::Parse(text, name, report);
    if (!root || !report.Ok()) {
        Log::Error("{}: input script refused", name);
        return std::nullopt;
    }
    return InputScriptReader::Build(*root, fileName, map);
}

// A tap applied in the last frame still waits for its release, so the script is finished one Apply
// later. A quit finishes it at once, whatever is left in the lists.
bool InputScript::Finished() const {
    return m_quit || (m_nextFrameEntry == m_byFrame.size() && m_nextTimedEntry == m_byTime.size() &&
                      m_pendingTaps.empty());
}

void InputScript::Apply(double unscaledTime, InputState& state) {
    if (m_frame == 0) m_startTime = unscaledTime;
    const double elapsed = unscaledTime - m_startTime;

    for (const Entry& tap : m_pendingTaps) ReleaseTap(tap, state);
    m_pendingTaps.clear();

    while (!m_quit && m_nextFrameEntry < m_byFrame.size() && m_byFrame[m_nextFrameEntry].frame <= m_frame)
        ApplyEntry(m_byFrame[m_nextFrameEntry++], state, elapsed);
    while (!m_quit && m_nextTimedEntry < m_byTime.size() &&
           m_byTime[m_nextTimedEntry].time <= elapsed + kTimeSlack)
        ApplyEntry(m_byTime[m_nextTimedEntry++], state, elapsed);
    ++m_frame;
}

void InputScript::ReleaseTap(const Entry& e, InputState& state) {
    if (e.key != Key::None)
        state.OnKey(e.key, false);
    else
        state.ReleaseVirtualButton(e.name);
}

void InputScript::ApplyEntry(const Entry& e, InputState& state, double elapsed) {
    switch (e.action) {
        case Action::Axis:
            state.SetVirtualAxis(e.name, e.value, InputState::kScriptWriter);
            return;
        case Action::Press:
        case Action::Tap:
            if (e.key != Key::None)
                state.OnKey(e.key, true);
            else
                state.PressVirtualButton(e.name);
            if (e.action == Action::Tap) m_pendingTaps.push_back(e);
            return;
        case Action::Release:
            ReleaseTap(e, state);
            return;
        case Action::Acceleration:
            state.OnAcceleration(e.acceleration);
            return;
        case Action::Quit:
            m_quit = true;
            return;
        case Action::PointerDown:
        case Action::PointerMove:
        case Action::PointerUp:
            break;
    }

    const size_t id = size_t(e.pointer);
    glm::vec2 position = m_lastPosition[id];
    if (e.hasPosition) {
        position = e.position;
    } else if (!e.target.empty()) {
        const auto& resolve = Resolver();
        std::optional<glm::vec2> found = resolve ? resolve(e.target) : std::nullopt;
        if (!found) {
            ++m_runtimeErrors;
            Log::Error("{}:{}/target: {} \"{}\" at {:.3f} s (frame {}); pointer event skipped", m_fileName,
                       e.jsonPointer,
                       resolve ? "no UI target is shown under the name"
                               : "no UI target resolver "
                                 "is installed to find",
                       e.target, elapsed, m_frame);
            return;
        }
        position = *found;
    } else if (!m_pointerKnown[id]) {
        ++m_runtimeErrors;
        Log::Error("{}:{}: pointer {} has no position yet (no earlier pointerDown); pointer event skipped",
                   m_fileName, e.jsonPointer, e.pointer);
        return;
    }
    m_lastPosition[id] = position;
    m_pointerKnown[id] = true;
    const PointerPhase phase = e.action == Action::PointerDown   ? PointerPhase::Began
                               : e.action == Action::PointerMove ? PointerPhase::Moved
                                                                 : PointerPhase::Ended;
    state.OnTouch(kScriptFingerBase + e.pointer, phase, position);
}

}  // namespace slipway
