#include "engine/audio/AudioListener.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"

#include <algorithm>
#include <vector>

namespace slipway {
namespace {
// Enabled listeners in the order they were enabled; the first one is heard from. One list per engine
// context.
struct ListenerState : ContextState {
    std::vector<AudioListener*> enabled;
};
std::vector<AudioListener*>& EnabledListeners() {
    return CurrentContext().State<ListenerState>().enabled;
}
}  // namespace

float AudioListener::volume() {
    return AudioDevice::Current().ListenerVolume();
}
void AudioListener::SetVolume(float volume) {
    AudioDevice::Current().SetListenerVolume(volume);
}

AudioListener* AudioListener::Active() {
    return EnabledListeners().empty() ? nullptr : EnabledListeners().front();
}

// OnDisable always comes first in the world's teardown; this covers a listener freed outside a world.
AudioListener::~AudioListener() {
    OnDisable();
}

void AudioListener::OnEnable() {
    EnabledListeners().push_back(this);
}

void AudioListener::OnDisable() {
    auto& list = EnabledListeners();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AudioListener::LateUpdate() {
    if (Active() != this) return;
    AudioDevice& device = AudioDevice::Current();
    // Once a frame is enough to keep OpenAL's sources and the play-state clock in step.
    device.AdvanceTo(Time::unscaledTime());
    const Transform& t = transform();
    device.SetListenerPose(t.position(), t.forward(), t.up());
}

}  // namespace slipway
