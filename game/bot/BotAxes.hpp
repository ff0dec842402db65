#pragma once
// BotAxes: the virtual axes one of the bot's drivers holds. Each write goes in as the bot's writer and is
// noted in the driver's status line; Release lets every axis it wrote go back to rest.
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
    std::vector<std::string> m_axes;
};

}  // namespace slipway::game
