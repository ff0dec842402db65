#include "engine/anim/AnimationState.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Object.hpp"

namespace slipway {
namespace {
// A huge step over a very short looping clip still passes each event at most this many times.
constexpr int kMaxRepeatsPerStep = 8;

void Send(Object& target, const ClipEvent& ev) {
    if (ev.arg.kind == EventArg::Kind::None) {
        target.SendMessage(ev.method);
        return;
    }
    // Like SendMessage, with the argument: every component whose type has the method with a
    // matching argument is called; no receiver is not an error. Ints also reach float methods.
    for (size_t i = 0; i < target.componentCount(); ++i) {
        Component* c = target.GetComponentAt(i);
        for (const ComponentType* t = c->Type(); t; t = t->base) {
            const MethodInfo* m = t->FindMethod(ev.method);
            if (!m) continue;
            if (m->arg == ev.arg.kind) {
                m->invoke(*c, ev.arg);
            } else if (m->arg == EventArg::Kind::Float && ev.arg.kind == EventArg::Kind::Int) {
                EventArg asFloat;
                asFloat.kind = EventArg::Kind::Float;
                asFloat.floatValue = float(ev.arg.intValue);
                m->invoke(*c, asFloat);
            }
            break;
        }
    }
}
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const AnimationClip> clip) : m_clip(std::move(clip)) {
    assert(m_clip && "an animation state needs a clip");
}

void AnimationState::SetTime(float time) {
    const AnimationClip& c = *m_clip;
    const float period = c.Period();
    if (period > 0)
        m_time = time - period * std::floor(time / period);
    else
        m_time = std::clamp(time, 0.0f, c.length);
    m_fresh = true;
    ++m_generation;
}

void AnimationState::Start(bool backwards) {
    // A stopped state sits at 0 unless SetTime moved it, and then it starts from there.
    if (backwards && m_time == 0 && m_clip->Period() <= 0) m_time = m_clip->length;
    m_playing = true;
    m_fresh = true;
    m_binding.Clear();
    ++m_generation;
}

void AnimationState::Stop() {
    m_playing = false;
    m_time = 0;
    m_fresh = true;
    ++m_generation;
}

void AnimationState::EnsureBound(Object& root) {
    if (!m_binding.IsBound()) m_binding.Bind(*m_clip, root, "an animation");
}

void AnimationState::Sample(Object& root) {
    EnsureBound(root);
    m_binding.Apply(*m_clip, m_clip->LocalTime(m_time));
}

bool AnimationState::Current(const Ref<Component>& owner, uint32_t generation) const {
    return owner && m_generation == generation && m_playing;
}

AnimationState::Outcome AnimationState::Advance(float delta, Object& root, const Ref<Component>& owner,
                                                bool holdAtEnd) {
    assert(m_playing);
    // Keeps the clip alive even if a callback drops the last other reference to it.
    const std::shared_ptr<const AnimationClip> keep = m_clip;
    const AnimationClip& c = *keep;
    const uint32_t generation = m_generation;
    EnsureBound(root);

    const float from = m_time;
    float to = from + delta;
    bool ended = false;
    const float period = c.Period();
    if (period > 0) {
        m_time = to - period * std::floor(to / period);
    } else {
        if (c.wrapMode == WrapMode::Once && !holdAtEnd)
            ended = (delta > 0 && to >= c.length) || (delta < 0 && to <= 0);
        to = std::clamp(to, 0.0f, c.length);
        m_time = to;
    }
    const bool inclusive = m_fresh;
    m_fresh = false;

    m_binding.Apply(c, c.LocalTime(m_time));
    if (!Current(owner, generation)) return Outcome::Interrupted;
    if (!FireEvents(from, to, inclusive, root, owner, generation)) return Outcome::Interrupted;
    if (ended) {
        // Rewound like Stop, so the next Play starts over; the pose stays.
        m_playing = false;
        m_time = 0;
        m_fresh = true;
        return Outcome::Ended;
    }
    return Outcome::Playing;
}

bool AnimationState::FireEvents(float from, float to, bool inclusive, Object& root,
                                const Ref<Component>& owner, uint32_t generation) {
    const AnimationClip& c = *m_clip;
    const auto& marks = c.EventMarks();
    if (marks.empty() || (from == to && !inclusive)) return true;
    const bool forward = to >= from;
    // Starting fresh, a mark right at the head fires too, but only in the repetition the head is in:
    // a loop starting at 0 has not passed the end of the repetition before it.
    const float period = c.Period();
    const long home = period > 0 ? long(std::floor(from / period)) : 0;
    auto passed = [&](float at, long k) {
        const bool here = inclusive && at == from && k == home;
        if (forward) return (at > from || here) && at <= to;
        return (at < from || here) && at >= to;
    };
    auto fire = [&](const AnimationClip::EventMark& m) {
        Send(root, c.events[m.event]);
        return Current(owner, generation);
    };

    if (period <= 0) {
        if (forward) {
            for (size_t i = 0; i < marks.size(); ++i)
                if (passed(marks[i].offset, 0) && !fire(marks[i])) return false;
        } else {
            for (size_t i = marks.size(); i-- > 0;)
                if (passed(marks[i].offset, 0) && !fire(marks[i])) return false;
        }
        return true;
    }
    // One repetition further on each side: marks at a repetition's end and the next one's start sit
    // at the same head position, and a step that lands there passes both.
    long first = long(std::floor(std::min(from, to) / period)) - 1;
    long last = long(std::floor(std::max(from, to) / period)) + 1;
    if (last - first > kMaxRepeatsPerStep + 2) {
        if (forward)
            first = last - (kMaxRepeatsPerStep + 2);
        else
            last = first + (kMaxRepeatsPerStep + 2);
    }
    if (forward) {
        for (long k = first; k <= last; ++k)
            for (size_t i = 0; i < marks.size(); ++i)
                if (passed(float(k) * period + marks[i].offset, k) && !fire(marks[i])) return false;
    } else {
        for (long k = last; k >= first; --k)
            for (size_t i = marks.size(); i-- > 0;)
                if (passed(float(k) * period + marks[i].offset, k) && !fire(marks[i])) return false;
    }
    return true;
}

}  // namespace slipway
