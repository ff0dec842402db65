#pragma once
// AnimationState: the play head of one clip on one animated object (time, own speed, playing),
// the clip's binding to that object's tree, and the events the head passes while it advances.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.hpp"
#include "engine/anim/ClipBinding.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

class Object;
class Component;

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const AnimationClip> clip);

    const AnimationClip& clip() const { return *m_clip; }
    const std::shared_ptr<const AnimationClip>& clipPtr() const { return m_clip; }
    const std::string& name() const { return m_clip->name; }

    bool playing() const { return m_playing; }
    // Play head in seconds: within [0, length] for Once and ClampForever; within one repetition for
    // Loop ([0, length)) and PingPong ([0, 2 * length), the way back counting on from the length).
    float time() const { return m_time; }
    // Moves the head without passing events; an event exactly at the new time fires on the next step.
    void SetTime(float time);

    // A speed of its own; without one the player's default applies.
    bool HasOwnSpeed() const { return m_hasSpeed; }
    float OwnSpeed() const { return m_speed; }
    void SetOwnSpeed(float speed) {
        m_speed = speed;
        m_hasSpeed = true;
    }

    // Plays from the current time: the start after Stop (or the end when it will run backwards),
    // or where SetTime put it. The clip is bound anew to the tree on the next step, so objects
    // added since the last play are found.
    void Start(bool backwards);
    // Stops and rewinds; the targets keep the pose last applied. A Once clip that ends does the same.
    void Stop();

    enum class Outcome { Playing, Ended, Interrupted };
    // Moves the head by `delta` clip seconds (negative runs backwards), applies the pose under
    // `root`, then sends the events passed, in the order passed. A Once clip that reaches its end
    // stops (Ended) unless `holdAtEnd`, which keeps it playing on the last pose. When a callback
    // stops, restarts or moves this state, the rest of the step is skipped (Interrupted). `owner`
    // is the component holding this state; nothing of it is touched once it is gone.
    Outcome Advance(float delta, Object& root, const Ref<Component>& owner, bool holdAtEnd);
    // Applies the pose at the current time without moving or sending events.
    void Sample(Object& root);

private:
    void EnsureBound(Object& root);
    bool FireEvents(float from, float to, bool inclusive, Object& root, const Ref<Component>& owner,
                    uint32_t generation);
    bool Current(const Ref<Component>& owner, uint32_t generation) const;

    std::shared_ptr<const AnimationClip> m_clip;
    ClipBinding m_binding;
    float m_time = 0;
    float m_speed = 1;
    bool m_hasSpeed = false;
    bool m_playing = false;
    bool m_fresh = true;  // nothing passed yet: an event at the starting time still fires
    uint32_t m_generation = 0;
};

}  // namespace slipway
