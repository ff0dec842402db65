/*
 * Binds the two audio component types to their scene names and installs a clip loader that
 * resolves a content path, then decodes the file found there.
 */
#include "engine/audio/AudioRegistration.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/scene/Content.hpp"

namespace slipway {

void RegisterAudioTypes() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    // Decoding only, no OpenAL: this may run on the scene-loading thread.
    AssetLoaders::Register(AudioClip::kAssetType, [](const std::string& path) -> std::shared_ptr<void> {
        auto resolved = Content::Resolve(path);
        // AssetLoaders::Load does not cache a null, so a later request tries again.
        if (!resolved) return nullptr;
        return AudioClip::Load(*resolved);
    });
}

}  // namespace slipway
