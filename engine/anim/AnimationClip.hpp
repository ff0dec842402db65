#pragma once
// AnimationClip: content data for one animation (curves for properties of an object and its
// descendants, events at times, length and wrap mode), loaded from a JSON clip file and shared by
// every player that uses it. Fields can hold it as Asset<AnimationClip>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.hpp"
#include "engine/core/Event.hpp"

namespace slipway {

// What happens when the play head reaches the end: Once stops the legacy player (an Animator holds
// the last pose), ClampForever keeps playing on the last pose, Loop starts over, PingPong turns back.
enum class WrapMode : uint8_t { Once, Loop, PingPong, ClampForever };

enum class ClipProperty : uint8_t { Position, Rotation, Scale, Color, Active, ComponentField };

struct ClipCurve {
    std::string path;  // descendant by names ("Arm/Hook") of the animated object; "" is the object
    ClipProperty property = ClipProperty::Position;
    uint8_t channel = 0;        // x, y, z (local position, Euler degrees, scale) or r, g, b, a
    std::string componentType;  // ComponentField: registered type name
    std::string field;          // ComponentField: float, int or bool field, or "enabled"
    AnimationCurve curve;
    std::string pointer;  // JSON pointer of the curve in its file, for binding errors
};

// Calls `method` on the animated object's components when the play head passes `time`.
struct ClipEvent {
    float time = 0;
    std::string method;
    EventArg arg;  // Kind::None sends a plain named message
};

class AnimationClip {
public:
    static constexpr const char* kAssetType = "AnimationClip";

    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<ClipEvent> events;
    std::string file;  // content path it was read from (empty for clips built in code)

    // Reads a clip file's text. Every error is logged as "<file>:<pointer>: expected ..." and the
    // broken part is left out; only text that is not a JSON object gives null.
    static std::shared_ptr<AnimationClip> Parse(std::string_view text, const std::string& file);
    // Reads a content-relative clip file; null (logged) when it is missing or not a JSON object.
    static std::shared_ptr<AnimationClip> Load(const std::string& contentPath);
    // Makes Asset<AnimationClip> fields loadable from content.
    static void RegisterLoader();

    // Orders events by time and prepares the event marks; call after building or changing a clip in code.
    void Finish();

    // Clip-local sampling time for a play-head position of the wrap mode (see AnimationState::time).
    float LocalTime(float playTime) const;

    // Where events sit within one repetition of the wrap mode, ordered by offset. A ping-pong
    // repetition is twice the length and passes inner events twice.
    struct EventMark {
        float offset;
        uint32_t event;
    };
    const std::vector<EventMark>& EventMarks() const { return m_marks; }
    // Length of one repetition; 0 when the clip does not repeat (Once, ClampForever, zero length).
    float Period() const { return m_period; }

private:
    std::vector<EventMark> m_marks;
    float m_period = 0;
};

}  // namespace slipway
