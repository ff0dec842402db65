// The main menu: its banner, interstitial and own screen at every start; play, settings and exit with
// the exit screen's back key; rate-us and more games; and the way home from a paused game.
#include "MenuTestSupport.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/flow/PrefKeys.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

struct MenuMainMenuTest : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        LoadScene(1);
        Frames(1);
    }
    // Which of the three screens are shown, as "MainMenu Settings Exit".
    std::string Shown() {
        std::string out;
        for (const char* s : {"MainMenu", "Settings", "Exit"})
            if (Active(std::string("Canvas/") + s + "Screen")) out += std::string(out.empty() ? "" : " ") + s;
        return out;
    }
    static constexpr const char* kMenu = "Canvas/MainMenuScreen/";
};

}  // namespace

TEST_F(MenuMainMenuTest, EachStartShowsTheMenuAloneAfterABannerAndAnInterstitial) {
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"banner:top", "interstitial"}));
    EXPECT_EQ(Shown(), "MainMenu");

    Click(std::string(kMenu) + "PlayButton");
    Frames(1);
    ASSERT_EQ(Scene(), 2) << "play goes on to the level selection";
    Frames(1);
    ASSERT_NE(Controller(), nullptr);
    Controller()->GotoMainMenu();
    ads.calls.clear();
    Frames(2);
    EXPECT_EQ(Scene(), 1);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"banner:top", "interstitial"}))
        << "coming back is a new start";
    EXPECT_EQ(Shown(), "MainMenu");
}

TEST_F(MenuMainMenuTest, SettingsAndExitScreensOpenAndCloseOnTheNextFrame) {
    ads.calls.clear();
    Click(std::string(kMenu) + "SettingsButton");
    EXPECT_EQ(Shown(), "MainMenu") << "the switch waits for the next frame";
    Frames(1);
    EXPECT_EQ(Shown(), "Settings");
    EXPECT_EQ(ads.Count("interstitial"), 0) << "settings bring no interstitial";
    Click("Canvas/SettingsScreen/Panel/CloseButton");
    Frames(1);
    EXPECT_EQ(Shown(), "MainMenu");

    Click(std::string(kMenu) + "ExitButton");
    EXPECT_EQ(ads.Count("interstitial"), 1) << "in the same call as the request";
    EXPECT_EQ(Shown(), "MainMenu");
    Frames(1);
    EXPECT_EQ(Shown(), "Exit");
    Click("Canvas/ExitScreen/NoButton");
    Frames(1);
    EXPECT_EQ(Shown(), "MainMenu");
    EXPECT_FALSE(world().QuitRequested());
}

TEST_F(MenuMainMenuTest, TheBackKeyQuitsOnlyWhileTheExitScreenIsUp) {
    PressBack();
    EXPECT_FALSE(world().QuitRequested()) << "the exit screen is not shown";
    Click(std::string(kMenu) + "ExitButton");
    Frames(1);
    PressBack();
    EXPECT_TRUE(world().QuitRequested());
}

TEST_F(MenuMainMenuTest, TheExitScreensQuitButtonQuits) {
    Click(std::string(kMenu) + "ExitButton");
    Frames(1);
    Click("Canvas/ExitScreen/YesButton");
    EXPECT_TRUE(world().QuitRequested());
}

TEST_F(MenuMainMenuTest, RateUsOpensTheGamesPageAndIsRememberedMoreGamesOpensTheDevelopersPage) {
    Click(std::string(kMenu) + "MoreGamesButton");
    EXPECT_EQ(opened, (std::vector<std::string>{GameConstants::kDeveloperStoreUrl}));
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::RateUs));
    Click(std::string(kMenu) + "RateUsButton");
    EXPECT_EQ(opened.back(), GameConstants::kGameStoreUrl);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::RateUs), 1);
}
