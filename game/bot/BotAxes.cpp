#include "game/bot/BotAxes.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/bot/BotPace.hpp"

namespace slipway::game {

void BotAxes::Set(const std::string& name, float value, std::string& status) {
    status += fmt::format(" {}={:.2f}", name, value);
    if (BotPace::Current().human) {
        auto it = std::find_if(m_hands.begin(), m_hands.end(), [&](const Hand& h) { return h.axis == name; });
        if (it == m_hands.end()) {
            m_hands.push_back(Hand{name});
            it = std::prev(m_hands.end());
            it->pendingSince = Time::timeSinceLevelLoad();
        }
        value = Humanise(*it, value);
    }
    Input::SetVirtualAxis(name, value, InputState::kBotWriter);
    if (std::find(m_axes.begin(), m_axes.end(), name) == m_axes.end()) m_axes.push_back(name);
}

float BotAxes::Humanise(Hand& hand, float value) {
    const BotPace& pace = BotPace::Current();
    const float now = Time::timeSinceLevelLoad();
    if (hand.frame != Time::frameCount()) {
        hand.frame = Time::frameCount();
        hand.frameStart = hand.applied;
    }
    // A change of mind (another direction, or from rest to moving) is acted on a reaction time later;
    // smaller corrections of a push already under way follow at once.
    const bool newIntent =
        (value > 0.02f) != (hand.pending > 0.02f) || (value < -0.02f) != (hand.pending < -0.02f);
    if (newIntent) hand.pendingSince = now;
    hand.pending = value;
    if (now - hand.pendingSince >= pace.reactionSeconds) hand.wanted = value;
    if (now >= hand.errorUntil) {
        m_seed = m_seed * 1664525u + 1013904223u;
        hand.error = pace.imprecision * (float(m_seed >> 8) / float(1u << 24) * 2.0f - 1.0f);
        hand.errorUntil = now + 2.5f;
    }
    const float target = std::clamp(hand.wanted * (1.0f + hand.error), -1.0f, 1.0f);
    const float step = pace.controlRate * Time::deltaTime();
    hand.applied = hand.frameStart + std::clamp(target - hand.frameStart, -step, step);
    return hand.applied;
}

void BotAxes::Release() {
    for (const std::string& axis : m_axes) Input::ClearVirtualAxis(axis, InputState::kBotWriter);
    m_axes.clear();
    m_hands.clear();  // hands off: the next push starts from rest, after a reaction time
}

Vec3 BotAxes::TargetPoint(const Object& target) {
    if (const auto* box = target.GetComponent<BoxCollider>())
        return target.transform().TransformPoint(box->center);
    return target.transform().position();
}

}  // namespace slipway::game
