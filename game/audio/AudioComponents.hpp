#pragma once
// Registers the sound components (sound manager, gameplay sounds and their scene companions).

namespace slipway::game {
void RegisterGameAudioComponents();
}
