#pragma once
// AnimatedComponent: base of the components that AnimSystem steps in the world's Animate phase
// (the legacy Animation player and the Animator). They join the system only while they have
// something to play, so idle ones cost nothing per frame.
#include <cstdint>

#include "engine/core/Component.hpp"

namespace slipway {

class AnimSystem;

class AnimatedComponent : public Component {
public:
    ~AnimatedComponent() override;
    // Whether the world's AnimSystem steps this component each frame.
    bool InAnimSystem() const { return m_animSlot != 0; }

protected:
    void JoinAnimSystem();
    void LeaveAnimSystem();
    // One Animate step with the frame's scaled delta time.
    virtual void AdvanceAnimation(float deltaTime) = 0;

private:
    friend class AnimSystem;
    AnimSystem* m_animSystem = nullptr;
    uint32_t m_animSlot = 0;  // index + 1 in the system's list; 0 when not in it
};

}  // namespace slipway
