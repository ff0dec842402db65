// The small screen components: the rate-us screen's two answers, the information panel that shows
// one random child each time, and the panel hidden whenever its component is switched off.
#include "MenuTestSupport.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/ResetPanel.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

std::string Button(const std::string& name, const std::string& method, int x) {
    return R"({ "name": ")" + name + R"(", "components": [
        { "type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + R"(, 0], "sizeDelta": [300, 100] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": { "ref": "rate" }, "component": "RateUsScreenController", "method": ")" +
           method + R"(" } ] } ] })";
}

struct MenuSmallScreensTest : MenuTest {
    void SetUp() override {
        MenuTest::SetUp();
        LoadInline(
            R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "DialogManager", "Screens": [
            { "_ScreenName": "Gameplay", "ScreenObject": { "path": "Play" } },
            { "_ScreenName": "RateUs", "ScreenObject": { "path": "Rate" } } ] } ],
          "children": [
            { "name": "Play", "active": false },
            { "name": "Rate", "id": "rate", "components": [ { "type": "GenericUIFunctions" }, { "type": "RateUsScreenController" } ],
              "children": [ )" +
            Button("Like", "LikeIt", -200) + ", " + Button("Later", "Dismiss", 200) + R"( ] },
            { "name": "Tips", "active": false, "components": [ { "type": "InformationDisplay" } ],
              "children": [ { "name": "Tip0" }, { "name": "Tip1" }, { "name": "Tip2" } ] },
            { "name": "Flash", "components": [ { "type": "ResetPanel" } ] } ] } ] })");
        Frames(1);
    }
};

}  // namespace

TEST_F(MenuSmallScreensTest, RateUsReturnsToPlayAndLikingItOpensTheStorePage) {
    Click("Canvas/Rate/Later");
    Frames(1);
    EXPECT_TRUE(Active("Canvas/Play"));
    EXPECT_FALSE(Active("Canvas/Rate"));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::RateUs));

    DialogManager::instance->ActivateScreen(ScreenName::RateUs, 0.0f);
    Frames(1);
    Click("Canvas/Rate/Like");
    EXPECT_EQ(opened, (std::vector<std::string>{GameConstants::kGameStoreUrl}));
    EXPECT_EQ(Prefs::GetInt(PrefKeys::RateUs), 1);
    Frames(1);
    EXPECT_TRUE(Active("Canvas/Play"));
    EXPECT_FALSE(Active("Canvas/Rate"));
}

TEST_F(MenuSmallScreensTest, AnInformationPanelShowsExactlyOneChildChosenAnewEachTime) {
    Object* tips = Find("Canvas/Tips");
    ASSERT_NE(tips, nullptr);
    int seen[3] = {0, 0, 0};
    for (int show = 0; show < 60; ++show) {
        tips->SetActive(true);
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            if (tips->GetChild(size_t(i))->activeSelf()) {
                ++shown;
                ++seen[i];
            }
        ASSERT_EQ(shown, 1) << "show " << show;
        tips->SetActive(false);
    }
    for (int i = 0; i < 3; ++i) EXPECT_GT(seen[i], 0) << "Tip" << i << " never came up";
}

TEST_F(MenuSmallScreensTest, SwitchingOffAResetPanelHidesItsObject) {
    Object* flash = Find("Canvas/Flash");
    ASSERT_NE(flash, nullptr);
    flash->GetComponent<ResetPanel>()->SetEnabled(false);
    EXPECT_FALSE(flash->activeSelf());
}
