/*
 * On each enabling, reads the player's cash from the stored preferences and writes it into the
 * first child's label. This component shows a later change of the stored value only when enabled
 * again.
 */
#include "game/scoring/SetTotalCash.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/PrefKeys.hpp"

namespace slipway::game {

void SetTotalCash::OnEnable() {
    Object* first = gameObject().GetChild(0);
    ui::Text* label = first ? first->GetComponent<ui::Text>() : nullptr;
    if (!label) {
        Log::Error("SetTotalCash on '{}': the first child carries no Text label", gameObject().name());
        return;
    }
    label->SetText(std::to_string(Prefs::GetInt(PrefKeys::PlayerCash)));
}

}  // namespace slipway::game
