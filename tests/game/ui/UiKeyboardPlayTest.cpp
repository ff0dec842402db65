// The game played with the keyboard alone and with the gamepad alone, as a player without a mouse: from
// the splash through consent, the main menu (and its settings, with the focus coming back), the level
// selection and the briefing into level 1, whose pause dialog the pause key opens and closes. Only the
// shipped input map's bindings are pressed; nothing is clicked.
#include <filesystem>
#include <functional>

#include "MenuTestSupport.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/ui/UiNavigator.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/LevelMenuController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

// Key and gamepad events for the frame, where the window's events land in a real run.
struct DeviceFeed : WorldSystem {
    DeviceFeed() { order = -999; }
    void BeginFrame() override {
        for (const auto& e : pending) e(Input::Current());
        pending.clear();
    }
    std::vector<std::function<void(InputState&)>> pending;
};

struct KeyboardPlayTest : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        feed = &world().AddSystem<DeviceFeed>();
        Input::Current().SetMap(InputMap::Load(std::string(SLIPWAY_CONTENT_DIR) + "/input.json"));
    }
    void Tap(Key key) {
        feed->pending.push_back([key](InputState& s) { s.OnKey(key, true); });
        Frames(1);
        feed->pending.push_back([key](InputState& s) { s.OnKey(key, false); });
        Frames(1);
    }
    void Tap(GamepadButton b) {
        feed->pending.push_back([b](InputState& s) { s.OnGamepadButton(b, true); });
        Frames(1);
        feed->pending.push_back([b](InputState& s) { s.OnGamepadButton(b, false); });
        Frames(1);
    }
    // The left stick pushed for a moment and let go.
    void Flick(GamepadAxis axis, float value) {
        feed->pending.push_back([=](InputState& s) { s.OnGamepadAxis(axis, value); });
        Frames(1);
        feed->pending.push_back([=](InputState& s) { s.OnGamepadAxis(axis, 0.0f); });
        Frames(1);
    }
    template <typename Done>
    bool WaitFor(Done done, float seconds) {
        for (float t = 0; t < seconds; t += kDt) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    std::string Focused() {
        const Object* f = ui::UiNavigator::For(world()).Focused();
        return f ? f->name() : "<none>";
    }
    // The navigator settles on a new screen's focus in the frame after the screen comes up.
    bool FocusIs(const std::string& name) {
        if (!WaitFor([&] { return Focused() == name; }, 0.1f)) {
            ADD_FAILURE() << "the focus is on " << Focused() << ", not " << name;
            return false;
        }
        return true;
    }
    bool ScreenShown(ScreenName name) {
        DialogManager* dm = DialogManager::instance.Get();
        Object* o = dm ? dm->GetScreenObject(name) : nullptr;
        return o && o->activeInHierarchy();
    }

    // One device's way from the splash into level 1 and its pause dialog; the device's buttons are given.
    struct Device {
        std::function<void()> submit, cancel, pause, down, up;
    };
    void PlayThrough(const Device& d) {
        LoadScene(0);
        ASSERT_TRUE(WaitFor([&] { return Active("Consent/ConsentDialog"); }, 2.0f));
        EXPECT_TRUE(FocusIs("AgreeButton"));
        d.submit();
        ASSERT_TRUE(WaitFor([&] { return Scene() == 1; }, 7.0f)) << "consent given, the main menu opens";
        EXPECT_EQ(Prefs::GetInt("UserConsent"), 1);

        ASSERT_TRUE(WaitFor([&] { return Active("Canvas/MainMenuScreen"); }, 1.0f));
        EXPECT_TRUE(FocusIs("PlayButton"));
        d.down();
        EXPECT_TRUE(FocusIs("SettingsButton"));
        d.submit();
        ASSERT_TRUE(WaitFor([&] { return Active("Canvas/SettingsScreen"); }, 1.0f));
        EXPECT_TRUE(FocusIs("SoundSlider"));
        d.cancel();
        ASSERT_TRUE(WaitFor([&] { return Active("Canvas/MainMenuScreen"); }, 1.0f))
            << "back closes the settings";
        EXPECT_TRUE(FocusIs("SettingsButton")) << "the focus comes back to what opened the settings";
        d.cancel();
        ASSERT_TRUE(WaitFor([&] { return Active("Canvas/ExitScreen"); }, 1.0f))
            << "back on the menu asks to leave";
        EXPECT_TRUE(FocusIs("NoButton"));
        d.submit();
        ASSERT_TRUE(WaitFor([&] { return Active("Canvas/MainMenuScreen"); }, 1.0f));
        // Up from settings: back to play.
        for (int i = 0; i < 3 && Focused() != "PlayButton"; ++i) d.up();
        ASSERT_EQ(Focused(), "PlayButton");
        d.submit();
        ASSERT_TRUE(WaitFor([&] { return Scene() == 2; }, 2.0f)) << "play opens the level selection";

        ASSERT_TRUE(WaitFor([&] { return Focused() == "StartButton"; }, 1.0f));
        d.submit();
        ASSERT_TRUE(WaitFor([&] { return Scene() == 3; }, 2.0f)) << "start opens the briefing";
        EXPECT_EQ(Controller()->currentLevel, 1);

        ASSERT_TRUE(WaitFor([&] { return Focused() == "OkButton"; }, 1.0f));
        d.submit();
        ASSERT_TRUE(WaitFor([&] { return Scene() == 4; }, 10.0f)) << "the briefing loads level 1";
        ASSERT_TRUE(WaitFor([&] { return ScreenShown(ScreenName::Gameplay); }, 2.0f));
        Seconds(1.0f);

        d.pause();
        ASSERT_TRUE(WaitFor([&] { return ScreenShown(ScreenName::Pause); }, 0.5f)) << "the pause key pauses";
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_GE(ads.Count("interstitial"), 1) << "as the pause button does, an interstitial is asked for";
        EXPECT_TRUE(FocusIs("ResumeButton"));
        d.pause();
        ASSERT_TRUE(WaitFor([&] { return ScreenShown(ScreenName::Gameplay); }, 0.5f)) << "and again resumes";
        EXPECT_EQ(Time::timeScale(), 1.0f);
        d.cancel();
        ASSERT_TRUE(WaitFor([&] { return ScreenShown(ScreenName::Pause); }, 0.5f)) << "back pauses too";
        d.cancel();
        ASSERT_TRUE(WaitFor([&] { return ScreenShown(ScreenName::Gameplay); }, 0.5f)) << "and back resumes";
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }

    DeviceFeed* feed = nullptr;
};

}  // namespace

TEST_F(KeyboardPlayTest, TheKeyboardAloneTakesThePlayerFromTheSplashIntoLevelOneAndItsPauseDialog) {
    PlayThrough({[&] { Tap(Key::Return); }, [&] { Tap(Key::Escape); }, [&] { Tap(Key::P); },
                 [&] { Tap(Key::Down); }, [&] { Tap(Key::Up); }});
}

TEST_F(KeyboardPlayTest, TheGamepadAloneTakesThePlayerFromTheSplashIntoLevelOneAndItsPauseDialog) {
    PlayThrough({[&] { Tap(GamepadButton::A); }, [&] { Tap(GamepadButton::B); },
                 [&] { Tap(GamepadButton::Start); }, [&] { Flick(GamepadAxis::LeftY, 0.9f); },
                 [&] { Tap(GamepadButton::DpadUp); }});
}

TEST_F(KeyboardPlayTest, TheLevelSelectionsArrowsStepTheLevelsAndTabStepsTheFocusInReadingOrder) {
    Prefs::SetInt("LevelsUnlocked", 3);
    LoadScene(2);
    Frames(2);
    auto* menu = Find("Canvas")->GetComponent<LevelMenuController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Selected(), 3);
    EXPECT_TRUE(FocusIs("StartButton"));
    Tap(Key::Left);
    EXPECT_EQ(menu->Selected(), 2) << "left steps to the previous level";
    EXPECT_TRUE(FocusIs("StartButton")) << "the focus stays on start";
    Tap(GamepadButton::DpadRight);
    Tap(GamepadButton::DpadRight);
    EXPECT_EQ(menu->Selected(), 4) << "onto the first locked level";
    ASSERT_TRUE(WaitFor([&] { return Focused() == "WatchVideo"; }, 1.0f))
        << "start is hidden there; its neighbour, the unlock badge, takes the focus";
    Tap(Key::Tab);
    EXPECT_TRUE(FocusIs("BackButton")) << "Tab wraps round to the top-left";
    feed->pending.push_back([](InputState& s) { s.OnKey(Key::LeftShift, true); });
    Tap(Key::Tab);
    feed->pending.push_back([](InputState& s) { s.OnKey(Key::LeftShift, false); });
    EXPECT_TRUE(FocusIs("WatchVideo")) << "Shift-Tab goes back";
    Tap(Key::Return);
    ASSERT_TRUE(WaitFor([&] { return Active("Canvas/WatchVideoDialog"); }, 0.5f));
    EXPECT_TRUE(FocusIs("WatchButton")) << "the dialog takes the focus";
    Tap(Key::Escape);
    ASSERT_TRUE(WaitFor([&] { return !Active("Canvas/WatchVideoDialog"); }, 0.5f))
        << "back closes the dialog";
    EXPECT_TRUE(FocusIs("WatchVideo")) << "and the focus returns to the badge that opened it";
    EXPECT_EQ(Scene(), 2);
    Tap(Key::Escape);
    ASSERT_TRUE(WaitFor([&] { return Scene() == 1; }, 1.0f))
        << "back on the level selection is the back button";
}
