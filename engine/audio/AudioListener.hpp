#pragma once
// AudioListener: the component that carries the ears of the scene (usually on the camera). The
// first enabled one places the listener each frame; without one the listener stays at the origin.
#include "engine/core/ComponentRegistry.hpp"

namespace slipway {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    static void Reflect(ComponentBuilder<AudioListener>&) {}

    // Master volume of everything heard, 0 to 1 (a property of the sound output, not of one listener).
    static float volume();
    static void SetVolume(float volume);
    // The listener that places the ears, or null.
    static AudioListener* Active();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace slipway
