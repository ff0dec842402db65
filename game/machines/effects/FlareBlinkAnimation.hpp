#pragma once
// FlareBlinkAnimation: makes a light's lens flare flicker by giving it a random brightness every frame.
#include <random>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::render {
class LensFlare;
}

namespace slipway::game {

class FlareBlinkAnimation : public Behaviour {
public:
    // The lens flare on the same object, taken when the component starts.
    Ref<render::LensFlare> m_flare;
    float minIntensity = 1.0f;
    float maxIntensity = 3.0f;

    void Start() override;
    void Update() override;

    static void Reflect(ComponentBuilder<FlareBlinkAnimation>& b);

private:
    std::minstd_rand m_random;
};

}  // namespace slipway::game
