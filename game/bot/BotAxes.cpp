/*
 * Writes named virtual axes under the bot's own writer id and keeps a list of the names, so that a
 * release clears just what was set through this object.
 */
#include "game/bot/BotAxes.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace slipway::game {

void BotAxes::Set(const std::string& name, float value, std::string& status) {
    status += fmt::format(" {}={:.2f}", name, value);
    Input::SetVirtualAxis(name, value, InputState::kBotWriter);
    // A driver sets the same axis frame after frame; one entry is enough for Release.
    if (std::find(m_axes.begin(), m_axes.end(), name) == m_axes.end()) m_axes.push_back(name);
}

void BotAxes::Release() {
    for (const std::string& axis : m_axes) Input::ClearVirtualAxis(axis, InputState::kBotWriter);
    m_axes.clear();
}

Vec3 BotAxes::TargetPoint(const Object& target) {
    if (const auto* box = target.GetComponent<BoxCollider>())
        return target.transform().TransformPoint(box->center);
    return target.transform().position();
}

}  // namespace slipway::game
