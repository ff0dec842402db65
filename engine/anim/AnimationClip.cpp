/*
 * Loads clips and maps play-head times to sampling times and event offsets. Finish derives the
 * marks and period from events, length and wrapMode, so it must run again when one of them
 * changes; LocalTime reads length and wrapMode directly.
 */
#include "engine/anim/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipReader.hpp"
#include "engine/core/Asset.hpp"
#include "engine/scene/Content.hpp"

namespace slipway {

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& file) {
    return ClipReader::Read(text, file);
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& contentPath) {
    std::optional<std::string> text = Content::ReadText(contentPath);  // logs why when it cannot
    if (!text) return nullptr;
    return Parse(*text, contentPath);
}

void AnimationClip::RegisterLoader() {
    if (AssetLoaders::Has(kAssetType)) return;
    AssetLoaders::Register(kAssetType,
                           [](const std::string& path) -> std::shared_ptr<void> { return Load(path); });
}

void AnimationClip::Finish() {
    // Stable, so events at the same time keep the order they were listed in.
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    m_marks.clear();
    m_period = 0;
    const bool repeats = length > 0 && (wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong);
    if (repeats) m_period = wrapMode == WrapMode::PingPong ? 2 * length : length;
    for (uint32_t i = 0; i < events.size(); ++i) m_marks.push_back({events[i].time, i});
    // With length 2 and events at 0, 0.5 and 2, the marks are 0, 0.5, 2 and 3.5 over a period of
    // 4. Walking backwards keeps the offsets ascending.
    if (repeats && wrapMode == WrapMode::PingPong) {
        // The way back passes every event strictly inside the clip once more, in reverse. Events at
        // the turning point and at 0 sit where both legs meet and fire once there.
        for (size_t i = events.size(); i-- > 0;)
            if (events[i].time > 0 && events[i].time < length)
                m_marks.push_back({2 * length - events[i].time, uint32_t(i)});
    }
}

float AnimationClip::LocalTime(float playTime) const {
    // Keeps fmod from dividing by zero; written as a negation, it also catches a NaN length.
    if (!(length > 0)) return 0.0f;
    switch (wrapMode) {
        case WrapMode::Once:
        case WrapMode::ClampForever:
            return std::clamp(playTime, 0.0f, length);
        case WrapMode::Loop: {
            // fmod keeps the sign of its input: with length 2, a time of -0.5 stays -0.5 and is
            // lifted to 1.5.
            float t = std::fmod(playTime, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            float t = std::fmod(playTime, 2 * length);
            if (t < 0) t += 2 * length;
            // With length 2, time 3 is on the way back and samples at 1.
            return t <= length ? t : 2 * length - t;
        }
    }
    return 0.0f;
}

}  // namespace slipway
