#pragma once
// BotAxes: the virtual axes one of the bot's drivers holds. Each write goes in as the bot's writer and is
// noted in the driver's status line; Release lets every axis it wrote go back to rest. At the human pace
// (BotPace) a write is what the driver wants: the hand on that control gets there late, at a limited
// rate and a little off.
#include <string>
#include <vector>

#include "engine/core/MathUtil.hpp"

namespace slipway {
class Object;
}

namespace slipway::game {

class BotAxes {
public:
    BotAxes() = default;
    ~BotAxes() { Release(); }
    BotAxes(const BotAxes&) = delete;
    BotAxes& operator=(const BotAxes&) = delete;

    void Set(const std::string& name, float value, std::string& status);
    void Release();

    // Where the bot aims for a target: the centre of its box collider, else its position.
    static Vec3 TargetPoint(const Object& target);

private:
    struct Hand {
        std::string axis;
        float applied = 0.0f;  // what the control is at
        float wanted = 0.0f;   // what the driver asked for, once the reaction time has passed
        float pending = 0.0f;  // what it asks now, not yet reacted to
        float pendingSince = 0.0f;
        float error = 0.0f;  // this push's imprecision (a fraction)
        float errorUntil = -1.0f;
        unsigned long long frame = ~0ull;
        float frameStart = 0.0f;  // `applied` at the start of this frame: several writes a frame move once
    };
    float Humanise(Hand& hand, float value);

    std::vector<std::string> m_axes;
    std::vector<Hand> m_hands;
    unsigned m_seed = 12345u;
};

}  // namespace slipway::game
