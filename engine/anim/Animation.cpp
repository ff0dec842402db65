/*
 * Plays one clip at a time from a list of per-clip states. RefreshStates builds that list from the
 * designer fields, Play and Stop move m_current, and UpdateMembership joins or leaves the
 * AnimSystem, which calls AdvanceAnimation while a clip plays on an enabled component. Code that
 * changes m_current or m_live must call UpdateMembership afterwards. Changes to the clip list made
 * during a step wait until it ends.
 */
#include "engine/anim/Animation.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway {

void Animation::Reflect(ComponentBuilder<Animation>& b) {
    SLIPWAY_FIELD(b, clip);
    SLIPWAY_FIELD(b, clips);
    SLIPWAY_FIELD(b, playAutomatically);
    SLIPWAY_FIELD(b, speed);
    // Play and Stop are overloaded, so the casts choose which version is bound: Play with a name,
    // Stop without one.
    b.Method<static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play)>("Play");
    b.Method<static_cast<void (Animation::*)()>(&Animation::Stop)>("Stop");
}

void Animation::RefreshStates() {
    if (m_advancing) {
        // A callback during a step changed the clips; the states it walks must stay put.
        m_refreshPending = true;
        return;
    }
    m_refreshPending = false;
    // Wanted clips in order: the default one first, then the list, without repeats or empty slots.
    auto forEachWanted = [&](auto&& fn) {
        if (clip) fn(clip.value);
        for (size_t i = 0; i < clips.size(); ++i) {
            const AnimationClip* c = clips[i].Get();
            // With default clip A and clips [B, A, empty, B], the visit is A, then B.
            bool repeat = !c || c == clip.Get();
            for (size_t k = 0; k < i && !repeat; ++k) repeat = clips[k].Get() == c;
            if (!repeat) fn(clips[i].value);
        }
    };
    size_t n = 0;
    bool same = true;
    forEachWanted([&](const std::shared_ptr<AnimationClip>& c) {
        if (n >= m_states.size() || m_states[n].clipPtr() != c) same = false;
        ++n;
    });
    // The count catches clips dropped from the end, which the pairwise comparison misses: wanted A
    // against held A, B leaves same true with n = 1.
    if (same && n == m_states.size()) return;

    // Remembered by address because indices may change below; it is only compared, never read
    // through.
    const AnimationClip* playing = m_current >= 0 ? &m_states[size_t(m_current)].clip() : nullptr;
    std::vector<AnimationState> states;
    states.reserve(n);
    forEachWanted([&](const std::shared_ptr<AnimationClip>& c) {
        for (AnimationState& old : m_states)
            if (old.clipPtr() == c) {
                // Moving the old state over keeps its play head and own speed. States no longer
                // wanted are dropped with the old list.
                states.push_back(std::move(old));
                return;
            }
        for (const AnimationState& s : states)
            if (s.name() == c->name)
                Log::Error(
                    "Animation on '{}': two clips are named '{}' ({} and {}); only the first plays by that "
                    "name",
                    GetObject().name(), c->name, s.clip().file, c->file);
        states.emplace_back(c);
    });
    m_states = std::move(states);
    // If B plays in [A, B] and A is removed, m_current goes from 1 to 0. If B itself is removed,
    // it stays -1 and the component leaves the system.
    m_current = -1;
    for (size_t i = 0; i < m_states.size(); ++i)
        if (&m_states[i].clip() == playing && m_states[i].playing()) m_current = int(i);
    UpdateMembership();
}

int Animation::FindState(const std::string& name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name() == name) return int(i);
    return -1;
}

int Animation::FindStateLogged(const std::string& name, const char* operation) {
    // Picks up clip changes made in code before the search. During a step the refresh is put off,
    // so a clip added by a callback is not found until the step ends.
    RefreshStates();
    const int i = FindState(name);
    if (i < 0) {
        std::string names;
        for (auto& s : m_states) names += (names.empty() ? "'" : ", '") + s.name() + "'";
        Log::Error("Animation on '{}': {}('{}'): no clip of that name (clips: {})", GetObject().name(),
                   operation, name, names.empty() ? "none" : names);
    }
    return i;
}

bool Animation::Play() {
    if (!clip) {
        Log::Error("Animation on '{}': Play(): no default clip is set", GetObject().name());
        return false;
    }
    return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
    if (name.empty()) return Play();
    const int i = FindStateLogged(name, "Play");
    if (i < 0) return false;
    AnimationState& s = m_states[size_t(i)];
    if (m_current == i && s.playing()) return true;
    for (size_t k = 0; k < m_states.size(); ++k)
        if (int(k) != i && m_states[k].playing()) m_states[k].Stop();
    // The clip's own speed decides the direction: with its own speed at -1 it starts backwards
    // even if the component's speed is 1.
    s.Start(EffectiveSpeed(s) < 0);
    m_current = i;
    UpdateMembership();
    return true;
}

void Animation::Stop() {
    for (AnimationState& s : m_states) s.Stop();
    m_current = -1;
    UpdateMembership();
}

void Animation::Stop(const std::string& name) {
    const int i = FindStateLogged(name, "Stop");
    if (i < 0) return;
    m_states[size_t(i)].Stop();
    if (m_current == i) m_current = -1;
    UpdateMembership();
}

// Const, so it cannot refresh: it looks at the states as last built and returns false for an
// unknown name without logging.
bool Animation::IsPlaying(const std::string& name) const {
    const int i = FindState(name);
    return i >= 0 && m_states[size_t(i)].playing();
}

bool Animation::isPlaying() const {
    return m_current >= 0 && m_states[size_t(m_current)].playing();
}

bool Animation::SetSpeed(const std::string& name, float s) {
    const int i = FindStateLogged(name, "SetSpeed");
    if (i < 0) return false;
    m_states[size_t(i)].SetOwnSpeed(s);
    return true;
}

float Animation::GetSpeed(const std::string& name) const {
    const int i = FindState(name);
    return i >= 0 ? EffectiveSpeed(m_states[size_t(i)]) : speed;
}

bool Animation::SetTime(const std::string& name, float time) {
    const int i = FindStateLogged(name, "SetTime");
    if (i < 0) return false;
    m_states[size_t(i)].SetTime(time);
    return true;
}

float Animation::GetTime(const std::string& name) const {
    const int i = FindState(name);
    return i >= 0 ? m_states[size_t(i)].time() : 0.0f;
}

AnimationState* Animation::GetState(const std::string& name) {
    RefreshStates();
    const int i = FindState(name);
    return i >= 0 ? &m_states[size_t(i)] : nullptr;
}

void Animation::Sample() {
    if (m_current >= 0) m_states[size_t(m_current)].Sample(GetObject());
}

void Animation::Awake() {
    RefreshStates();
}

void Animation::OnEnable() {
    // Set first, because the UpdateMembership call inside Play joins the system only when the
    // component is live.
    m_live = true;
    if (playAutomatically && clip) {
        RefreshStates();
        // A clip that was playing when the component was disabled still counts as playing, and
        // Play would let it carry on. Stopping first makes it start afresh.
        Stop();
        Play();
    }
    UpdateMembership();
}

void Animation::OnDisable() {
    // The clip is not stopped, only no longer stepped. Without playAutomatically it resumes from
    // the same place when enabled again.
    m_live = false;
    UpdateMembership();
}

void Animation::UpdateMembership() {
    const bool wanted = m_live && isPlaying();
    if (wanted)
        JoinAnimSystem();
    else
        LeaveAnimSystem();
}

void Animation::AdvanceAnimation(float deltaTime) {
    if (!isPlaying()) {
        UpdateMembership();
        return;
    }
    // A callback during the step may destroy this component, so its survival is checked before a
    // member is touched again.
    const Ref<Component> self(this);
    AnimationState& s = m_states[size_t(m_current)];
    // Holds off RefreshStates, which would replace m_states and leave the reference s dangling in
    // the middle of the step.
    m_advancing = true;
    const AnimationState::Outcome outcome =
        s.Advance(deltaTime * EffectiveSpeed(s), GetObject(), self, false);
    if (!self) return;
    m_advancing = false;
    // A callback may have started another clip after this one ended, so m_current is cleared only
    // if its state is not playing.
    if (outcome == AnimationState::Outcome::Ended && m_current >= 0 && !m_states[size_t(m_current)].playing())
        m_current = -1;
    // Must follow the reset of m_advancing, or the refresh would only be put off again.
    if (m_refreshPending) RefreshStates();
    UpdateMembership();
}

}  // namespace slipway
