#pragma once
// NavigationScope: one screen or dialog as the keyboard and the gamepad see it. While it is the top-most
// shown scope, the UiNavigator moves the focus among the selectables inside it (not those of a scope
// nested in it), presses `cancelButton` on Cancel (Escape, the phone's back key, the gamepad's B) and
// presses a shortcut's target when its input button goes down. A scope that is not `navigable` keeps
// arrows and Submit for the game (the gameplay HUD, whose keys drive the machines) and only answers its
// cancel button and shortcuts.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"

namespace slipway::ui {

struct NavigationShortcut {
    // A button of the input map ("Pause"), or one of the navigator's directions ("NavigateLeft", ...),
    // which then presses the target instead of moving the focus.
    std::string button;
    Ref<Object> target;
    static void Reflect(TypeBuilder<NavigationShortcut>& b);
};

class NavigationScope : public Component {
public:
    bool navigable = true;
    // Focused when the scope comes up for the first time; else the top-left selectable.
    Ref<Object> firstSelected;
    // Pressed on Cancel; none: Cancel does nothing here.
    Ref<Object> cancelButton;
    std::vector<NavigationShortcut> shortcuts;

    static void Reflect(ComponentBuilder<NavigationScope>& b);
};

}  // namespace slipway::ui
