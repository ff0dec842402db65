#pragma once
// Registers the depth cues and the guidance: drop cues, the hook view, task instructions and the HUD's
// step guidance.
namespace slipway::game {
void RegisterCuesComponents();
}
