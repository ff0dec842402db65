#pragma once
// Animation: the legacy clip player. It holds named clips, plays one at a time (playing a clip stops
// the others), each clip with its own play head and speed, and applies the sampled values to the
// object and its descendants after LateUpdate.
#include <string>
#include <vector>

#include "engine/anim/AnimatedComponent.hpp"
#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/AnimationState.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace slipway {

class Animation : public AnimatedComponent {
public:
    // Designer fields.
    Asset<AnimationClip> clip;                // the default clip; need not be listed in `clips`
    std::vector<Asset<AnimationClip>> clips;  // every clip playable by name
    // Each time the component becomes enabled (its object activated), the default clip plays from
    // its start, so a panel shown again flashes again.
    bool playAutomatically = true;
    float speed = 1;  // for every clip without a speed of its own (SetSpeed)

    static void Reflect(ComponentBuilder<Animation>& b);

    // Plays the named clip ("" is the default clip) and stops every other one. A clip already
    // playing carries on where it is, so calling this every frame is fine; a stopped one starts
    // from the beginning (from the end at a negative speed) or from where SetTime put it. False
    // (logged) when there is no such clip.
    bool Play(const std::string& name);
    bool Play();
    // Stops and rewinds every clip (or one); the targets keep their last values.
    void Stop();
    void Stop(const std::string& name);

    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    // Per-clip speed, kept across Play and Stop; negative plays backwards, 0 holds still.
    bool SetSpeed(const std::string& name, float speed);
    float GetSpeed(const std::string& name) const;  // the clip's own speed, else `speed`
    // Per-clip play head in seconds (see AnimationState::time).
    bool SetTime(const std::string& name, float time);
    float GetTime(const std::string& name) const;
    // The clip's state, or null; valid until the clip list changes.
    AnimationState* GetState(const std::string& name);
    size_t stateCount() const { return m_states.size(); }
    // Applies the playing clip's pose at its current time now, without advancing.
    void Sample();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void AdvanceAnimation(float deltaTime) override;

private:
    // Brings the states in line with `clip` and `clips` (only when they changed).
    void RefreshStates();
    int FindState(const std::string& name) const;
    int FindStateLogged(const std::string& name, const char* operation);
    float EffectiveSpeed(const AnimationState& s) const { return s.HasOwnSpeed() ? s.OwnSpeed() : speed; }
    void UpdateMembership();

    std::vector<AnimationState> m_states;
    int m_current = -1;  // the state playing, or -1
    bool m_live = false;
    bool m_advancing = false;
    bool m_refreshPending = false;
};

}  // namespace slipway
