#pragma once
// One touch or the mouse as seen by the UI and the game: where it is and what it did this frame.
#include <glm/vec2.hpp>

#include <cstdint>

namespace slipway {

enum class PointerPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Pointer {
    // Touches get the lowest free id from 0 when they go down; the mouse is id 0 (only listed when no touch
    // is).
    int id = 0;
    // Pixels, origin at the bottom-left corner of the window.
    glm::vec2 position{0.0f};
    // Movement since the previous frame, in pixels.
    glm::vec2 deltaPosition{0.0f};
    PointerPhase phase = PointerPhase::Began;
    bool isMouse = false;
};

}  // namespace slipway
