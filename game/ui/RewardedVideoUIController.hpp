#pragma once
// RewardedVideoUIController: the extra-time offer shown when the countdown has run out. A rewarded
// video watched to the end resumes play with two more minutes; declining shows the times-up screen.
//
// Content: on the offer screen's root object (TimesUpRewardedVideo), together with a
// GenericUIFunctions. Designer fields:
//   isTimeRv    the screen offers extra time (false: the label keeps its text and no time is granted)
//   timeRvText  the offer's label
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::ui {
class Text;
}

namespace slipway::game {

class RewardedVideoUIController : public Behaviour {
public:
    bool isTimeRv = true;
    Ref<ui::Text> timeRvText;

    void OnEnable() override;

    void WatchTimeVideo();
    // The advertising service's answer to a video watched to the end.
    void onRewardedVideoCompleted();
    void GetReward();
    void CloseTimeRVScreen();

    // "WATCH A SHORT VIDEO AD TO GET 2 MORE MINUTES" for the 120 seconds of the reward.
    static std::string OfferText();

    static void Reflect(ComponentBuilder<RewardedVideoUIController>& b);
};

}  // namespace slipway::game
