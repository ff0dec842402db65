// The gameplay HUD: control panels by ControlName position, the notification panel's 3-second close,
// the welding and painting widgets, and the off-screen pointer item's registration.
#include "UiTestSupport.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/machines/arm/CollisionController.hpp"
#include "game/ui/GamplayUIController.hpp"
#include "game/ui/OffScreenPointerItem.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

// Panels P0..P6 (P3 starts hidden, the others shown before the HUD wakes), a notification panel
// with its label two levels down, the welding and painting widgets, and one welding machine.
const char* kHud = R"({ "objects": [
  { "name": "Flow", "components": [ { "type": "SceneController" } ] },
  { "name": "Game", "components": [ { "type": "GameController", "m_playerController": { "path": "/Game/Mode/Machines" } } ],
    "children": [ { "name": "Mode", "children": [
      { "name": "Machines", "components": [ { "type": "PlayerController", "players": [
          { "m_playerName": "WeldingArmMachine", "VehicleObject": { "path": "Welder" } } ] } ],
        "children": [ { "name": "Welder", "components": [ { "type": "CollisionController" } ] } ] } ] } ] },
  { "name": "Canvas", "children": [
    { "name": "Hud", "components": [ { "type": "GamplayUIController",
        "ChangeTaskBtn": { "path": "/Canvas/ChangeTask" },
        "controlsUI": [
          { "_ControlName": "RoofCraneUI", "ControlUIObject": { "path": "/Canvas/P0" } },
          { "_ControlName": "ArmCraneUI", "ControlUIObject": { "path": "/Canvas/P1" } },
          { "_ControlName": "StandLifterUI", "ControlUIObject": { "path": "/Canvas/P2" } },
          { "_ControlName": "PaintUI", "ControlUIObject": { "path": "/Canvas/P3" } },
          { "_ControlName": "ClawUI", "ControlUIObject": { "path": "/Canvas/P4" } },
          { "_ControlName": "MagnetUI", "ControlUIObject": { "path": "/Canvas/P5" } },
          { "_ControlName": "WeldingUI", "ControlUIObject": { "path": "/Canvas/P6" } } ],
        "NotificationPanel": { "path": "/Canvas/Note" },
        "WeldingBtnParent": { "path": "/Canvas/Weld" },
        "WeldingFill": { "path": "/Canvas/Weld/Bar" },
        "PaintOnBtn": { "path": "/Canvas/PaintOn" },
        "PaintFill": { "path": "/Canvas/PaintBar" } } ] },
    { "name": "ChangeTask" },
    { "name": "P0" }, { "name": "P1" }, { "name": "P2" }, { "name": "P3", "active": false },
    { "name": "P4" }, { "name": "P5" }, { "name": "P6" },
    { "name": "Note", "active": false, "children": [ { "name": "Frame", "children": [
        { "name": "Message", "components": [ { "type": "Text", "text": "designed" } ] } ] } ] },
    { "name": "Weld", "children": [ { "name": "Bar", "components": [ { "type": "Image" } ] } ] },
    { "name": "PaintOn" },
    { "name": "PaintBar", "components": [ { "type": "Image" } ] } ] }
] })";

struct HudTest : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        Load(kHud);
        hud = Find("Canvas/Hud").GetComponent<GamplayUIController>();
        Frames(1);  // Start
    }
    std::string Panels() {
        std::string s;
        for (int n = 0; n < 7; ++n) s += Find("Canvas/P" + std::to_string(n)).activeSelf() ? '1' : '0';
        return s;
    }
    void SetPanels(const std::string& states) {
        for (int n = 0; n < 7; ++n) Find("Canvas/P" + std::to_string(n)).SetActive(states[size_t(n)] == '1');
    }
    bool NoteShown() { return Find("Canvas/Note").activeSelf(); }
    std::string NoteText() { return Find("Canvas/Note/Frame/Message").GetComponent<ui::Text>()->text; }
    GamplayUIController* hud = nullptr;
};

}  // namespace

TEST_F(HudTest, CreationHidesEveryPanelAndTheChangeTaskButtonAndStartHidesWeldingAndPainting) {
    EXPECT_EQ(Panels(), "0000000");
    EXPECT_FALSE(Find("Canvas/ChangeTask").activeSelf());
    EXPECT_FALSE(Find("Canvas/Weld").activeSelf());
    EXPECT_FALSE(Find("Canvas/PaintOn").activeSelf());
    EXPECT_FALSE(hud->isPainting);
    EXPECT_EQ(hud->m_GameController.Get(), GameController::instance.Get());
    EXPECT_EQ(hud->m_PlayerController.Get(), Find("Game/Mode/Machines").GetComponent<PlayerController>());
}

TEST_F(HudTest, LockControlsShowsThePanelAtTheNamesPositionAndHidesOthersOnlyWhenAsked) {
    struct Case {
        const char* before;
        ControlName name;
        bool hideOthers;
        const char* after;
    };
    const Case cases[] = {
        {"1010001", ControlName::ClawUI, false, "1010101"},
        {"1010101", ControlName::ClawUI, false, "1010101"},
        {"1111111", ControlName::none, true, "0000000"},
        {"1111111", ControlName::none, false, "1111111"},
        {"1111111", ControlName::WeldingUI, true, "0000001"},
        {"0000000", ControlName::RoofCraneUI, true, "1000000"},
        {"0110000", ControlName::MagnetUI, false, "0110010"},
    };
    for (const Case& c : cases) {
        SetPanels(c.before);
        hud->LockControls(c.name, c.hideOthers);
        EXPECT_EQ(Panels(), c.after) << c.before << " -> " << int(c.name) << (c.hideOthers ? " hiding" : "");
    }
}

TEST_F(HudTest, ANameBeyondTheListShowsNothingButStillHidesTheOthers) {
    hud->controlsUI.resize(3);
    SetPanels("1111111");
    hud->LockControls(ControlName::ClawUI, true);
    EXPECT_EQ(Panels(), "0001111") << "only the three listed panels are the HUD's to hide";
}

TEST_F(HudTest, ANotificationStaysExactlyThreeSeconds) {
    hud->SetGPNotification("Pick up the hull plate");
    EXPECT_TRUE(NoteShown());
    EXPECT_EQ(NoteText(), "Pick up the hull plate");
    Seconds(2.98f);
    EXPECT_TRUE(NoteShown());
    Seconds(0.04f);
    EXPECT_FALSE(NoteShown());
}

TEST_F(HudTest, EachMessageClosesThePanelThreeSecondsAfterItself) {
    hud->SetGPNotification("first");
    Seconds(2.0f);
    hud->SetGPNotification("second");
    EXPECT_EQ(NoteText(), "second");
    Seconds(0.98f);
    EXPECT_TRUE(NoteShown());
    Seconds(0.04f);
    EXPECT_FALSE(NoteShown()) << "the first message's close fires 1 s after the second appeared";
    hud->SetGPNotification("third");  // the second message's close is still pending
    Seconds(2.0f);
    EXPECT_FALSE(NoteShown());
}

TEST_F(HudTest, WeldingAndPaintingWidgets) {
    bool& shouldWeld = Find("Game/Mode/Machines/Welder").GetComponent<CollisionController>()->shouldWeld;
    Find("Game/Mode/Machines").GetComponent<PlayerController>()->SetVehicle(PlayerName::WeldingArmMachine);

    hud->Welding(true);
    EXPECT_TRUE(shouldWeld);
    hud->ResetWelding(true);
    EXPECT_TRUE(Find("Canvas/Weld").activeSelf());
    EXPECT_FALSE(shouldWeld) << "a reset always switches welding off";
    hud->ResetWelding(false);
    EXPECT_FALSE(Find("Canvas/Weld").activeSelf());

    hud->DoWelding(1.5f, 3.0f);
    EXPECT_FLOAT_EQ(Find("Canvas/Weld/Bar").GetComponent<ui::Image>()->fillAmount(), 0.5f);
    hud->DoPainting(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(Find("Canvas/PaintBar").GetComponent<ui::Image>()->fillAmount(), 0.75f);

    hud->Paint(true);
    EXPECT_TRUE(hud->isPainting);
    EXPECT_TRUE(Find("Canvas/PaintOn").activeSelf());
    hud->Paint(false);
    EXPECT_FALSE(hud->isPainting);
    EXPECT_FALSE(Find("Canvas/PaintOn").activeSelf());
}

// ---------------------------------------------------------------------------------------------

namespace {

const char* kPointer = R"({ "objects": [
  { "name": "Flow", "components": [ { "type": "SceneController" } ] },
  { "name": "Game", "components": [ { "type": "GameController" } ] },
  { "name": "Arrows", "components": [ { "type": "OffScreenIndicator",
      "styles": [ { "sprite": "" }, { "sprite": "" }, { "sprite": "" } ] } ] },
  { "name": "Target", "active": false, "components": [ { "type": "OffScreenPointerItem", "indicatorId": 7 } ] }
] })";

struct PointerItemTest : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        Load(kPointer);
        indicator = Find("Arrows").GetComponent<ui::OffScreenIndicator>();
        GameController::instance->m_OffScreenIndicator = indicator;
        target = &Find("Target");
        target->SetActive(true);
    }
    ui::OffScreenIndicator* indicator = nullptr;
    Object* target = nullptr;
};

}  // namespace

TEST_F(PointerItemTest, RegistersAFrameAfterTakingTheIndicatorWithTheStyleClamped) {
    EXPECT_FALSE(indicator->HasTarget(*target)) << "the indicator is taken first, registration waits a frame";
    Frames(1);
    ASSERT_TRUE(indicator->HasTarget(*target));
    EXPECT_EQ(indicator->StyleOf(*target), 2);
}

TEST_F(PointerItemTest, DisablingUnregistersAndEnablingAgainRegistersInTheSameFrame) {
    Frames(1);
    target->SetActive(false);
    EXPECT_FALSE(indicator->HasTarget(*target));
    target->SetActive(true);
    EXPECT_TRUE(indicator->HasTarget(*target)) << "the item keeps its indicator reference";
}

TEST_F(PointerItemTest, RemovingTheItemUnregistersItsTarget) {
    Frames(1);
    world.Destroy(*target->GetComponent<OffScreenPointerItem>());
    Frames(1);
    EXPECT_FALSE(indicator->HasTarget(*target));
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(UiTest, APointerItemWaitsFrameByFrameForTheGameController) {
    Load(R"({ "objects": [
      { "name": "Arrows", "components": [ { "type": "OffScreenIndicator", "styles": [ { "sprite": "" } ] } ] },
      { "name": "Target", "components": [ { "type": "OffScreenPointerItem" } ] } ] })");
    auto* indicator = Find("Arrows").GetComponent<ui::OffScreenIndicator>();
    Frames(10);
    EXPECT_EQ(indicator->TargetCount(), 0u);
    Load(R"({ "objects": [ { "name": "Game", "components": [ { "type": "GameController" } ] } ] })");
    GameController::instance->m_OffScreenIndicator = indicator;
    Frames(2);
    EXPECT_TRUE(indicator->HasTarget(Find("Target")));
}
