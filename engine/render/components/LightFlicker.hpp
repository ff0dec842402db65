#pragma once
// LightFlicker: makes the Light on its object flicker (a welding arc, a fire): each frame the intensity
// moves towards a new random level between minIntensity and maxIntensity, `rate` times a second.
#include "engine/core/ComponentRegistry.hpp"

#include <cstdint>

namespace slipway::render {

class LightFlicker : public Component {
public:
    float minIntensity = 0.5f;
    float maxIntensity = 2.0f;
    float rate = 20.0f;  // new levels per second

    static void Reflect(ComponentBuilder<LightFlicker>& b);

    void Awake() override;
    void Update() override;

private:
    float Random01();
    float m_from = 1.0f, m_to = 1.0f, m_phase = 0.0f;
    std::uint32_t m_random = 1;
};

}  // namespace slipway::render
