#include "game/flow/ScreenName.hpp"

namespace slipway::game {

namespace {
constexpr const char* kNames[] = {
    "MainMenu",          "Settings",      "Exit",         "LevelSelection",       "Objective",
    "Loading",           "Gameplay",      "Pause",        "LevelComplete",        "GameComplete",
    "TimesUp",           "LevelFail",     "RateUs",       "TimesUpRewardedVideo", "HealthRewardedVideo",
    "VideoNotAvailable", "ModeSelection", "TaskSelection"};
constexpr int kCount = int(sizeof(kNames) / sizeof(kNames[0]));
}  // namespace

const char* ScreenNameText(ScreenName name) {
    const int n = int(name);
    return n >= 0 && n < kCount ? kNames[n] : "?";
}

}  // namespace slipway::game

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::ScreenName>::Get() {
    std::vector<EnumValue> values;
    for (int n = 0; n < slipway::game::kCount; ++n) values.push_back({slipway::game::kNames[n], n});
    return values;
}
