#include "engine/render/components/LightFlicker.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/components/Light.hpp"

namespace slipway::render {

void LightFlicker::Reflect(ComponentBuilder<LightFlicker>& b) {
    SLIPWAY_FIELD(b, minIntensity);
    SLIPWAY_FIELD(b, maxIntensity);
    SLIPWAY_FIELD(b, rate);
}

float LightFlicker::Random01() {
    // xorshift32 seeded by the object: the same flicker on every run.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return float(m_random >> 8) * (1.0f / 16777216.0f);
}

void LightFlicker::Awake() {
    if (!GetObject().GetComponent<Light>())
        Log::Error("LightFlicker on '{}': the object has no Light to flicker", GetObject().name());
    if (!(minIntensity >= 0.0f) || !(maxIntensity >= minIntensity)) {
        Log::Error(
            "LightFlicker on '{}': expected 0 <= minIntensity <= maxIntensity, got {} and {}; using 0.5 and "
            "2",
            GetObject().name(), minIntensity, maxIntensity);
        minIntensity = 0.5f;
        maxIntensity = 2.0f;
    }
    m_random = GetObject().GetHandle().index * 2654435761u + 1u;
    m_from = m_to = maxIntensity;
}

void LightFlicker::Update() {
    Light* light = GetObject().GetComponent<Light>();
    if (!light) return;
    m_phase += Time::deltaTime() * std::max(rate, 0.0f);
    while (m_phase >= 1.0f) {
        m_phase -= 1.0f;
        m_from = m_to;
        m_to = minIntensity + (maxIntensity - minIntensity) * Random01();
    }
    light->SetIntensity(m_from + (m_to - m_from) * std::clamp(m_phase, 0.0f, 1.0f));
}

}  // namespace slipway::render
