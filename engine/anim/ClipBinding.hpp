#pragma once
// ClipBinding: a clip's curves resolved against one animated object's tree (target objects,
// components and fields), so that applying a pose every frame needs no look-ups by name.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"
#include "engine/core/MathUtil.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

class Object;
class Component;

class ClipBinding {
public:
    // Resolves every curve of `clip` under `root`. A curve whose target object, component or field
    // is missing is logged (clip file, curve pointer, what is missing, `player`) and left out.
    void Bind(const AnimationClip& clip, Object& root, std::string_view player);
    void Clear();
    bool IsBound() const { return m_bound; }
    size_t ChannelCount() const { return m_channels.size(); }

    // Samples the bound curves of `clip` (the one bound) at clip-local `time` and writes them to
    // targets that still exist. Switching `active` or `enabled` runs game callbacks, which may
    // rebind or clear this binding; the walk stays valid.
    void Apply(const AnimationClip& clip, float time);

private:
    enum class Kind : uint8_t { Position, Rotation, Scale, Color, Active, Float, Int, Bool, Enabled };
    struct Channel {
        Kind kind = Kind::Position;
        Ref<Object> object;
        Ref<Component> component;          // Color and component fields
        void* (*access)(void*) = nullptr;  // the field inside the component
        int32_t curves[4] = {-1, -1, -1, -1};
        Vec3 baseEuler{0.0f};  // rotation axes the clip leaves alone, taken when bound
    };
    std::vector<Channel> m_channels;
    bool m_bound = false;
};

}  // namespace slipway
