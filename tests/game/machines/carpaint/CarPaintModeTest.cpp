// The car-paint mode: applying a colour from the palette sets the spray arms moving and the spray sound
// on and fades the target to the colour, 1.5 % of the gap a frame; 15 s later everything stops and the
// target shows exactly the colour. Receivers are asked for their colour at start and told the chosen
// one at the end, by operation name. The offer shows only while its task is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/GameComponents.hpp"
#include "game/machines/carpaint/CarPaintOffer.hpp"
#include "game/machines/carpaint/ColorPicker.hpp"
#include "game/machines/carpaint/ObjectColor.hpp"
#include "game/machines/carpaint/PaintTask1Controller.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;
using namespace slipway::game;

namespace {

// A receiver that reports a fixed colour and records the colours it is handed.
struct ColorRecorder : Behaviour {
    Color reported{0.0f, 1.0f, 0.0f, 1.0f};
    std::vector<Color> handed;
    void OnSetNewColor(Color c) { handed.push_back(c); }
    void OnGetColor(Object* picker) {
        if (auto* p = picker ? picker->GetComponent<ColorPicker>() : nullptr) p->NotifyColor(reported);
    }
    static void Reflect(ComponentBuilder<ColorRecorder>& b) {
        SLIPWAY_METHOD(b, OnSetNewColor);
        SLIPWAY_METHOD(b, OnGetColor);
    }
};

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};

struct CarPaintModeTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterEngineComponents();
        RegisterGameComponents();
        ComponentRegistry::Register<ColorRecorder>("ColorRecorder");
    }

    // Bay (the mode, two arms, the sound object), the target cab, a recorder, a bare object and the
    // palette with its chosen-colour panel and a red swatch. `receivers` are the picker's receiver fields.
    void Load(const std::string& receivers) {
        LoadReport report;
        SceneLoader::LoadFromString(world,
                                    R"({ "objects": [
  { "name": "Bay", "components": [ { "type": "PaintTask1Controller", "id": "mode",
      "CarPaintObj": { "ref": "palette" }, "CarPaintButton": { "ref": "apply" },
      "PaintAnimatedArms": [ { "ref": "armL" }, { "ref": "armR" } ], "SpraySound": { "ref": "spray" },
      "m_objectColor": { "ref": "cabColor" } } ],
    "children": [
      { "name": "ArmL", "components": [ { "type": "Animator", "id": "armL", "enabled": false } ] },
      { "name": "ArmR", "components": [ { "type": "Animator", "id": "armR", "enabled": false } ] },
      { "name": "Spray", "id": "spray", "active": false } ] },
  { "name": "Cab", "id": "cab", "components": [ { "type": "MeshRenderer", "mesh": "box" },
      { "type": "ObjectColor", "id": "cabColor" } ] },
  { "name": "Recorder", "id": "recorder", "components": [ { "type": "ColorRecorder" } ] },
  { "name": "Bare", "id": "bare" },
  { "name": "Palette", "id": "palette", "active": false,
    "components": [ { "type": "ColorPicker", "m_paintTaskController": { "ref": "mode" },
      "TempDrawGUi": { "ref": "chosen" }, "showSeconds": 0.1 )" +
                                        receivers + R"( } ],
    "children": [
      { "name": "Chosen", "id": "chosen" },
      { "name": "Red", "id": "red", "components": [ { "type": "Image", "color": [0.9, 0.1, 0.1, 1] } ] },
      { "name": "Apply", "id": "apply", "active": false } ] } ] })",
                                    "carpaint.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();  // the lookups below need it all
        mode = world.FindObject("Bay")->GetComponent<PaintTask1Controller>();
        cab = world.FindObject("Cab")->GetComponent<ObjectColor>();
        palette = world.FindObject("Palette", true);
        picker = palette->GetComponent<ColorPicker>();
        chosen = palette->Find("Chosen");
        spray = world.FindObject("Bay")->Find("Spray");
        arms = {world.FindObject("Bay")->Find("ArmL")->GetComponent<Animator>(),
                world.FindObject("Bay")->Find("ArmR")->GetComponent<Animator>()};
    }
    // Offers the mode and lets the palette fade fully in.
    void Offer() {
        mode->ActivateTask();
        Frames(10);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }
    // Runs frames until `seconds` of game time have passed since now.
    void RunSeconds(float seconds, float dt = 1.0f / 60.0f) {
        const float end = Time::time() + seconds;
        while (Time::time() < end) world.RunFrame(dt);
    }
    void RunToTheEnd(Color from, Color to, float dt, bool fadeEndsFirst);
    bool Spraying() const { return arms[0]->Enabled() && arms[1]->Enabled() && spray->activeInHierarchy(); }
    bool Stopped() const {
        return !arms[0]->Enabled() && !arms[1]->Enabled() && !spray->activeInHierarchy() &&
               !palette->activeSelf();
    }

    World world;
    PaintTask1Controller* mode = nullptr;
    ObjectColor* cab = nullptr;
    ColorPicker* picker = nullptr;
    Object* palette = nullptr;
    Object* chosen = nullptr;
    Object* spray = nullptr;
    std::vector<Animator*> arms;
};

}  // namespace

TEST_F(CarPaintModeTest, BlackToWhiteFadesIn798StepsThenStopsAtFifteenSeconds) {
    Load("");
    cab->OnSetColor(kBlack);
    Offer();
    EXPECT_TRUE(world.FindObject("Apply", true)->activeSelf());
    picker->TempColor = kWhite;
    LogCapture log;
    picker->Apply();
    EXPECT_TRUE(log.Contains("CarPaintActivate"));
    EXPECT_TRUE(log.Contains("Apply Color "));
    EXPECT_FALSE(world.FindObject("Apply", true)->activeSelf());
    EXPECT_TRUE(Spraying());

    Frames(300);
    const Color mid = cab->CurrentColor();
    EXPECT_GT(mid.r, 0.9f);  // 1 - 0.985^300 of the way
    EXPECT_LT(mid.r, 1.0f);
    EXPECT_FALSE(log.Contains("color changed"));

    Frames(600);  // 15 s at 60 per second is 900 frames; the fade ends before that
    EXPECT_EQ(mode->FadeSteps(), 798);
    EXPECT_EQ(log.Count("color changed"), 1u);
    EXPECT_EQ(cab->CurrentColor(), kWhite);
    EXPECT_TRUE(Spraying());

    RunSeconds(0.2f);
    EXPECT_TRUE(Stopped());
    EXPECT_TRUE(mode->paintComplete);
}

// Applying the colour the target already has ends the fade at once; a fade still running at the end
// (30 frames a second leave it 450 steps, short of 798) snaps. Either way the arms and the sound run the
// full 15 s and the target ends on exactly the colour.
void CarPaintModeTest::RunToTheEnd(Color from, Color to, float dt, bool fadeEndsFirst) {
    Load("");
    cab->OnSetColor(from);
    Offer();
    picker->TempColor = to;
    LogCapture log;
    picker->Apply();
    RunSeconds(14.9f, dt);
    EXPECT_TRUE(Spraying());
    EXPECT_EQ(log.Count("color changed"), fadeEndsFirst ? 1u : 0u);
    if (!fadeEndsFirst) {
        EXPECT_NE(cab->CurrentColor(), to);
    }
    RunSeconds(0.2f, dt);
    EXPECT_TRUE(Stopped());
    EXPECT_EQ(log.Count("color changed"), 1u);
    EXPECT_EQ(cab->CurrentColor(), to);  // exactly
}

TEST_F(CarPaintModeTest, TheColourItAlreadyHasEndsTheFadeOnTheFirstStep) {
    RunToTheEnd(kRed, kRed, 1.0f / 60.0f, true);
    EXPECT_EQ(mode->FadeSteps(), 0);
}

TEST_F(CarPaintModeTest, AFadeStillRunningAtTheEndSnapsToTheColour) {
    RunToTheEnd(kBlack, kWhite, 1.0f / 30.0f, false);
    EXPECT_LE(mode->FadeSteps(), 451);
}

TEST_F(CarPaintModeTest, ChosenColourPanelHidesOnlyWhenThePaletteWasFullyShown) {
    Load("");
    cab->OnSetColor(kBlack);
    Offer();
    picker->Apply();
    EXPECT_FALSE(chosen->activeSelf());  // first application after set-up
    RunSeconds(15.1f);
    EXPECT_TRUE(Stopped());
    EXPECT_FALSE(picker->c_flag);

    // Shown again but applied before it has faded in: the panel stays.
    palette->SetActive(true);
    EXPECT_TRUE(chosen->activeSelf());
    picker->ApplyColor();
    EXPECT_TRUE(chosen->activeSelf());
    RunSeconds(15.1f);

    // Shown and fully faded in: the next application hides it again.
    Offer();
    EXPECT_TRUE(picker->c_flag);
    EXPECT_TRUE(chosen->activeSelf());
    picker->Apply();
    EXPECT_FALSE(chosen->activeSelf());
}

TEST_F(CarPaintModeTest, ApplyTakesTheSwatchApplyColorTheReportedColourAndReceiversAreToldAtTheEnd) {
    Load(R"(, "receiver": { "ref": "recorder" }, "receiver2": { "ref": "bare" })");
    cab->OnSetColor(kBlack);
    LogCapture log;
    Offer();
    // At start the recorder reported green; the bare object has no such operation and is skipped.
    EXPECT_EQ(picker->SelectedColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(picker->TempColor, (Color{0, 1, 0, 1}));

    picker->ChooseSwatch(palette->Find("Red"));
    EXPECT_EQ(picker->TempColor, kRed);
    picker->ApplyColor();
    EXPECT_EQ(mode->playerColor, (Color{0, 1, 0, 1}));  // the last SelectedColor, not the swatch
    picker->Apply();
    EXPECT_EQ(mode->playerColor, kRed);

    auto* recorder = world.FindObject("Recorder")->GetComponent<ColorRecorder>();
    RunSeconds(15.1f);
    ASSERT_EQ(recorder->handed.size(), 2u);  // one end per application
    EXPECT_EQ(recorder->handed[0], kRed);
    EXPECT_EQ(cab->CurrentColor(), kRed);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(CarPaintModeTest, ReceiversAreOptionalAndTheCabAnswersWithItsOwnColour) {
    // receiver2 left empty, and the cab (which takes no OnSetNewColor) as the receiver.
    Load(R"(, "receiver": { "ref": "cab" })");
    cab->OnSetColor(kRed);
    LogCapture log;
    Offer();
    EXPECT_EQ(picker->SelectedColor, kRed);
    picker->ChooseSwatch(palette->Find("Red"));
    picker->TempColor = kWhite;
    picker->Apply();
    RunSeconds(15.1f);
    EXPECT_TRUE(Stopped());
    EXPECT_EQ(cab->CurrentColor(), kWhite);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(CarPaintModeTest, TheOfferStandsWhileTheTruckIsInTheBayDuringItsTaskAndTidiesThePaletteAway) {
    Load("");
    Object& bay = *world.FindObject("Bay");
    auto* volume = bay.AddComponent<BoxCollider>();
    volume->isTrigger = true;
    Object& task = world.CreateObject("Drive");
    task.SetActive(false);
    Object& button = world.CreateObject("PaintTruck");
    auto* offer = bay.AddComponent<CarPaintOffer>();
    offer->task = Ref<Object>(&task);
    offer->offerButton = Ref<Object>(&button);
    offer->paintTask = Ref<PaintTask1Controller>(mode);
    Object& truck = world.CreateObject("Truck");
    truck.SetTag("Player");
    auto* body = truck.AddComponent<BoxCollider>();
    Object& crate = world.CreateObject("Crate");
    auto* loose = crate.AddComponent<BoxCollider>();
    Frames(1);
    EXPECT_FALSE(button.activeSelf());

    // The offer follows the task and the truck together; anything else in the bay counts for nothing.
    struct Step {
        const char* what;
        bool taskOn;
        void (*act)(CarPaintOffer&, Component& truck, Component& crate);
        bool offered;
    };
    const Step steps[] = {
        {"the truck in the bay before its task", false,
         [](CarPaintOffer& o, Component& t, Component&) { o.OnTriggerEnter(t); }, false},
        {"its task starts with the truck inside", true, [](CarPaintOffer&, Component&, Component&) {}, true},
        {"the truck drives out", true, [](CarPaintOffer& o, Component& t, Component&) { o.OnTriggerExit(t); },
         false},
        {"a crate drops in", true, [](CarPaintOffer& o, Component&, Component& c) { o.OnTriggerEnter(c); },
         false},
        {"the truck comes back", true,
         [](CarPaintOffer& o, Component& t, Component&) { o.OnTriggerEnter(t); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        task.SetActive(step.taskOn);
        step.act(*offer, *body, *loose);
        Frames(1);
        EXPECT_EQ(button.activeSelf(), step.offered);
    }

    Offer();
    Object* apply = world.FindObject("Apply", true);
    EXPECT_TRUE(palette->activeSelf() && apply->activeSelf());
    truck.SetActive(false);  // a machine switched off inside the bay sends no exit
    Frames(1);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_FALSE(palette->activeSelf()) << "the palette goes with the offer";
    EXPECT_FALSE(apply->activeSelf());

    truck.SetActive(true);
    Frames(1);
    EXPECT_TRUE(button.activeSelf());
    task.SetActive(false);  // the drive ends with the truck still in the bay
    Frames(1);
    EXPECT_FALSE(button.activeSelf());
}

TEST_F(CarPaintModeTest, ABayWithoutItsVolumeOffersForTheWholeTaskAndSaysSo) {
    Load("");
    Object& task = world.CreateObject("Drive");
    Object& button = world.CreateObject("PaintTruck");
    auto* offer = world.FindObject("Bay")->AddComponent<CarPaintOffer>();
    offer->task = Ref<Object>(&task);
    offer->offerButton = Ref<Object>(&button);
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_TRUE(log.Contains("no trigger collider around the bay"));
}
