#pragma once
// A timeline of input for headless runs (--script FILE): axis values, key and button presses, pointer
// strokes, device tilt and quit, each at a time in seconds or at a frame number.
#include "engine/input/Input.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/input/InputState.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slipway {

// File format (comments allowed):
//   { "events": [
//       { "time": 0.5, "do": "axis", "name": "Horizontal", "value": 1 },      held until the next value
//       { "frame": 10, "do": "tap", "key": "Escape" },                        press, release next frame
//       { "time": 1, "do": "press", "button": "Submit" },  "release" likewise; "key" or "button"
//       { "time": 2, "do": "pointerDown", "position": [100, 200] },          pixels, bottom-left origin
//       { "time": 2.1, "do": "pointerMove", "target": "PauseButton" },       a UI target by name
//       { "time": 2.2, "do": "pointerUp", "pointer": 0 },                    position optional after a down
//       { "time": 3, "do": "acceleration", "value": [0.3, 0, -0.95] },       in g, as the sensor reports
//       { "time": 9, "do": "quit" } ] }
// Times are unscaled seconds since the first Apply; frames count Apply calls from 0. "pointer" (0 … 9,
// default 0) keeps several fingers apart. In one frame the due frame entries apply first in file order,
// then the due timed ones in time order (file order for equal times).
class InputScript {
public:
    // Finds where a named UI target is on screen (pixels, bottom-left origin); empty if it is not shown.
    // Installed by the UI layer.
    using TargetResolver = std::function<std::optional<glm::vec2>(std::string_view target)>;
    static void SetTargetResolver(TargetResolver resolver);

    // Any error refuses the whole script: each is logged as "<file>: <JSON pointer>: expected ...", then one
    // line saying the script was refused, and the result is empty. With a loaded map, axis and button
    // names must be declared in it.
    static std::optional<InputScript> Load(const std::string& path, const InputMap* map = nullptr);
    static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName,
                                            const InputMap* map = nullptr);

    // Feeds every entry due by this frame into the state; call once per frame, after the platform events.
    // Scripted axes use the writer id InputState::kScriptWriter; scripted pointers are touches.
    void Apply(double unscaledTime, InputState& state);
    void Apply(double unscaledTime) { Apply(unscaledTime, Input::Current()); }

    bool QuitRequested() const { return m_quit; }
    // Every entry has been applied (or the script quit).
    bool Finished() const;
    // Pointer events skipped because their target could not be found; a run with any should fail.
    int RuntimeErrors() const { return m_runtimeErrors; }

    enum class Action : uint8_t {
        Axis,
        Press,
        Release,
        Tap,
        PointerDown,
        PointerMove,
        PointerUp,
        Acceleration,
        Quit
    };

private:
    struct Entry {
        bool byFrame = false;
        double time = 0.0;
        int64_t frame = 0;
        size_t order = 0;
        Action action = Action::Quit;
        // Press, Release, Tap: a key, or a button when key is Key::None. Axis: the axis name.
        Key key = Key::None;
        std::string name;
        float value = 0.0f;
        glm::vec3 acceleration{0.0f};
        int pointer = 0;
        bool hasPosition = false;
        glm::vec2 position{0.0f};
        std::string target;
        std::string jsonPointer;
    };
    void ApplyEntry(const Entry& e, InputState& state, double elapsed);
    void ReleaseTap(const Entry& e, InputState& state);

    std::string m_fileName;
    std::vector<Entry> m_byFrame, m_byTime;
    size_t m_nextFrameEntry = 0, m_nextTimedEntry = 0;
    std::vector<Entry> m_pendingTaps;
    glm::vec2 m_lastPosition[InputState::kMaxTouches] = {};
    bool m_pointerKnown[InputState::kMaxTouches] = {};
    int64_t m_frame = 0;
    double m_startTime = 0.0;
    bool m_quit = false;
    int m_runtimeErrors = 0;

    friend class InputScriptReader;
};

}  // namespace slipway
