/*
 * On each enabling, writes the cash reward from GameConstants into the text label on the object's
 * first child, or logs an error when there is no such label.
 */
#include "game/scoring/SetLevelCash.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameConstants.hpp"

namespace slipway::game {

void SetLevelCash::OnEnable() {
    Object* first = gameObject().GetChild(0);
    ui::Text* label = first ? first->GetComponent<ui::Text>() : nullptr;
    if (!label) {
        Log::Error("SetLevelCash on '{}': the first child carries no Text label", gameObject().name());
        return;
    }
    label->SetText(std::to_string(GameConstants::cashReward));
}

}  // namespace slipway::game
