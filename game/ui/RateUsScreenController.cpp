/*
 * Closes the rate-us screen by asking the screen manager for its current progress screen, and on a
 * like hands over to the GenericUIFunctions beside it.
 */
#include "game/ui/RateUsScreenController.hpp"

#include "engine/core/Log.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GenericUIFunctions.hpp"
#include "game/ui/MenuSingletons.hpp"

namespace slipway::game {

void RateUsScreenController::Reflect(ComponentBuilder<RateUsScreenController>& b) {
    SLIPWAY_METHOD(b, Dismiss);
    SLIPWAY_METHOD(b, LikeIt);
}

void RateUsScreenController::Dismiss() {
    if (DialogManager* dialogs = MenuSingletons::Dialogs(*this, "Dismiss"))
        dialogs->ActivateScreen(dialogs->currentProgressScreenName(), 0.0f);
}

void RateUsScreenController::LikeIt() {
    // Going back comes first, so the player leaves this screen even when the store page cannot be
    // opened.
    Dismiss();
    if (GenericUIFunctions* actions = GetObject().GetComponent<GenericUIFunctions>())
        actions->RateUs();
    else
        Log::Error(
            "RateUsScreenController on '{}': no GenericUIFunctions on this object; the store page is not "
            "opened",
            GetObject().name());
}

}  // namespace slipway::game
