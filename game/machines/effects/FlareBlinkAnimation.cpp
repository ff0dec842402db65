#include "game/machines/effects/FlareBlinkAnimation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/components/LensFlare.hpp"

namespace slipway::game {

namespace {
// Each flare gets its own sequence, the same one in every run of the same scene.
uint32_t NextSeed() {
    static uint32_t next = 1;
    return next++;
}
}  // namespace

void FlareBlinkAnimation::Reflect(ComponentBuilder<FlareBlinkAnimation>& b) {
    SLIPWAY_FIELD(b, minIntensity);
    SLIPWAY_FIELD(b, maxIntensity);
}

void FlareBlinkAnimation::Start() {
    m_random.seed(NextSeed());
    m_flare = gameObject().GetComponent<render::LensFlare>();
    if (!m_flare)
        Log::Error("FlareBlinkAnimation on '{}': expected a LensFlare on the same object; nothing flickers",
                   gameObject().name());
}

void FlareBlinkAnimation::Update() {
    render::LensFlare* flare = m_flare.Get();
    if (!flare) return;
    // Both limits are reachable; limits given the wrong way round still hold the brightness between them.
    const float low = std::min(minIntensity, maxIntensity);
    const float high = std::max(minIntensity, maxIntensity);
    std::uniform_real_distribution<float> pick(low, std::nextafter(high, std::numeric_limits<float>::max()));
    flare->SetBrightness(std::min(pick(m_random), high));
}

}  // namespace slipway::game
