// The bot's way through the real menu scenes, pressing their buttons as a player does: the level
// selection slid with the arrows to the highest open level, each gameplay screen answered (next level,
// resume, decline the extra-time offer) and the run's outcome, and a run that can get no further ends
// as a failure rather than waiting for ever.
#include "MenuTestSupport.hpp"
#include "game/bot/MenuBot.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/LevelMenuController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

struct MenuBotTest : MenuTest {
    // The bot and the game a frame at a time, until `done` or `seconds` have passed.
    template <typename Done>
    void Run(MenuBot& bot, float seconds, Done done) {
        for (float t = 0; t < seconds && !done(); t += kDt) {
            bot.Step();
            Frames(1);
        }
    }
    void Play(int level) {
        LoadScene(4);
        ASSERT_NE(Controller(), nullptr);
        Controller()->currentLevel = level;
        WireScreenActions(world());
        Frames(2);
    }
};

}  // namespace

TEST_F(MenuBotTest, TheLevelSelectionIsSlidToTheHighestOpenLevelWithTheArrowsAndStarted) {
    Prefs::SetInt(PrefKeys::LevelsUnlocked, 4);
    LoadScene(2);
    Frames(1);
    auto* menu = Find("Canvas")->GetComponent<LevelMenuController>();
    ASSERT_NE(menu, nullptr);
    menu->SelectLevel(1);
    LogCapture log;
    MenuBot bot(world());
    Run(bot, 20.0f, [&] { return Scene() != 2; });
    EXPECT_EQ(Scene(), 3) << "on to the briefing";
    EXPECT_EQ(Controller()->currentLevel, 4);
    EXPECT_EQ(log.Count("autoplay: level selection: to the next card"), 3u);
    EXPECT_EQ(log.Count("autoplay: level selection: start level 4"), 1u);
    EXPECT_FALSE(log.Contains("EventSystem::Click")) << "every press reached its button";
    EXPECT_FALSE(bot.Outcome());
}

TEST_F(MenuBotTest, EachGameplayScreenIsAnsweredAsAPlayerWouldAndEndsTheRunWhenItShould) {
    struct Case {
        ScreenName screen;
        std::optional<int> outcome;
        int scene;            // where the game is at the end
        const char* endsOn;   // the screen shown at the end (gameplay scene)
        const char* pressed;  // a fragment of the press logged
    };
    const Case cases[] = {
        {ScreenName::LevelComplete, std::nullopt, 3, nullptr, "level 2 complete: next level"},
        {ScreenName::GameComplete, 0, 4, "GameCompleteScreen", "game complete after level 2"},
        {ScreenName::LevelFail, 1, 4, "LevelFailScreen", "level 2 failed"},
        {ScreenName::TimesUpRewardedVideo, 1, 4, "TimesUpScreen", "declining the extra-time offer"},
        {ScreenName::Pause, std::nullopt, 4, "GameplayScreen", "level 2: resume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ScreenNameText(c.screen));
        NewLaunch();
        Play(2);
        MenuBot bot(world());
        Run(bot, 1.0f, [&] { return bot.Playing(); });
        ASSERT_TRUE(bot.Playing()) << "the gameplay screen is the player's turn";
        LogCapture log;
        if (c.screen == ScreenName::Pause)
            Click("Canvas/GameplayScreen/PauseButton");
        else
            DialogManager::instance->ActivateScreen(c.screen, 0.0f);
        Run(bot, 3.0f, [&] { return bot.Outcome() || Scene() != 4; });
        EXPECT_EQ(bot.Outcome(), c.outcome);
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_TRUE(log.Contains(c.pressed)) << c.pressed;
        if (c.scene == 3) {
            EXPECT_EQ(Controller()->currentLevel, 3);
        }
        if (c.endsOn) {
            EXPECT_TRUE(Active(std::string("Canvas/") + c.endsOn));
        }
        if (c.screen == ScreenName::Pause) {
            EXPECT_TRUE(bot.Playing());
            EXPECT_EQ(Time::timeScale(), 1.0f);
        }
    }
}

TEST_F(MenuBotTest, AButtonThatNeverComesEndsTheRunAsStuck) {
    LoadScene(1);
    Frames(1);
    Find("Canvas/MainMenuScreen/PlayButton")->SetActive(false);
    LogCapture log;
    MenuBot bot(world());
    Run(bot, MenuBot::kStuckSeconds + 2.0f, [&] { return bot.Outcome().has_value(); });
    EXPECT_EQ(bot.Outcome(), 1);
    EXPECT_TRUE(log.Contains("autoplay: run over: stuck")) << "names where it stopped";
    EXPECT_TRUE(log.Contains("main menu: play"));
}
