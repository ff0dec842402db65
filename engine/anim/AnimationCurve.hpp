#pragma once
// AnimationCurve: keyframes (time, value) of one animated property, sampled with linear or constant
// (step) interpolation; before the first key and after the last one it holds the end values.
#include <cstdint>
#include <vector>

namespace slipway {

struct Keyframe {
    float time = 0;
    float value = 0;
};

class AnimationCurve {
public:
    enum class Interpolation : uint8_t { Linear, Constant };

    // Keys in non-decreasing time order (the clip loader guarantees it).
    std::vector<Keyframe> keys;
    Interpolation interpolation = Interpolation::Linear;

    // 0 for a curve without keys.
    float Evaluate(float time) const;
};

}  // namespace slipway
