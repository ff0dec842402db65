#pragma once
// FocusPause: what the game does when its window loses focus: where the gameplay screen is up, it is
// paused as if the player had pressed its pause button, so nothing runs on while nobody watches.
namespace slipway {

class World;

class FocusPause {
public:
    // The screen action the game's pause buttons are bound to (content: the button's onClick).
    static constexpr const char* kComponent = "GenericUIFunctions";
    static constexpr const char* kMethod = "PauseButtonClick";

    // Clicks the first shown, interactable button whose onClick calls kComponent.kMethod on an object
    // that has that component, as a press would (its other calls, a click sound say, run too). Nothing
    // happens when game time already stands still, when no such button is shown (menus, end screens), or
    // when the game has no such component type. Returns whether the game was paused.
    static bool Apply(World& world);
};

}  // namespace slipway
