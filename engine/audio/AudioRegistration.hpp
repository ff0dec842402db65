#pragma once
// Makes the audio module's components and clip assets known to scene files: call once at start-up,
// before the first scene loads (calling again is harmless).
namespace slipway {

// Registers AudioSource and AudioListener, and loads Asset<AudioClip> fields from content paths.
void RegisterAudioTypes();

}  // namespace slipway
