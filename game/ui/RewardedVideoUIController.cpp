#include "game/ui/RewardedVideoUIController.hpp"

#include "engine/core/Log.hpp"
#include "engine/services/AdService.hpp"
#include "engine/ui/Text.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelTimer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GenericUIFunctions.hpp"
#include "game/ui/MenuSingletons.hpp"

namespace slipway::game {

void RewardedVideoUIController::Reflect(ComponentBuilder<RewardedVideoUIController>& b) {
    SLIPWAY_FIELD(b, isTimeRv);
    SLIPWAY_FIELD(b, timeRvText);
    SLIPWAY_METHOD(b, WatchTimeVideo);
    SLIPWAY_METHOD(b, onRewardedVideoCompleted);
    SLIPWAY_METHOD(b, GetReward);
    SLIPWAY_METHOD(b, CloseTimeRVScreen);
}

std::string RewardedVideoUIController::OfferText() {
    // Whole minutes only: 120 seconds give 2, while 150 would also read as 2 because the division
    // drops the remainder.
    const int minutes = int(GameConstants::timeReward) / 60;
    return "WATCH A SHORT VIDEO AD TO GET " + std::to_string(minutes) + " MORE MINUTES";
}

void RewardedVideoUIController::OnEnable() {
    if (!isTimeRv) return;
    if (ui::Text* label = timeRvText.Get())
        label->SetText(OfferText());
    else
        Log::Error("RewardedVideoUIController on '{}': timeRvText is not set; the offer shows no text",
                   GetObject().name());
}

void RewardedVideoUIController::WatchTimeVideo() {
    // The answer may come after the player has left the scene; then there is no one to reward. With no
    // video to offer nothing is shown to the player: the offer stays and can still be declined.
    Ref<RewardedVideoUIController> self(this);
    // The callback holds a Ref by value and resolves it on arrival; a captured raw `this` could
    // dangle by then.
    Ads::ShowRewardedVideo([self] {
        if (RewardedVideoUIController* offer = self.Get()) offer->onRewardedVideoCompleted();
    });
}

void RewardedVideoUIController::onRewardedVideoCompleted() {
    Log::Info("onRewardedVideoCompleted-LS-ISS");
    GetReward();
}

void RewardedVideoUIController::GetReward() {
    if (GenericUIFunctions* actions = GetObject().GetComponent<GenericUIFunctions>())
        actions->Resume();
    else
        Log::Error(
            "RewardedVideoUIController on '{}': no GenericUIFunctions on this object; play is not resumed",
            GetObject().name());
    MenuSingletons::RequestScreen(*this, ScreenName::Gameplay);
    if (!isTimeRv) return;
    GameController* game = GameController::instance.Get();
    LevelTimer* timer = game ? game->timerScript.Get() : nullptr;
    if (timer)
        timer->ResetTime();
    else
        Log::Error(
            "RewardedVideoUIController on '{}': no GameController with a timerScript; no extra time is given",
            GetObject().name());
}

void RewardedVideoUIController::CloseTimeRVScreen() {
    MenuSingletons::RequestScreen(*this, ScreenName::TimesUp);
}

}  // namespace slipway::game
