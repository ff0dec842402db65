// The glow of a target: every material slot shows the shared glow material, whose texture steps through
// the glow textures once a second while the glow is enabled; disabling pauses it with the glow kept,
// enabling starts again from the first texture, and ResetAnim gives the target its own materials back
// and removes the glow and the off-screen pointer for good.
#include "DrivingTestSupport.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "game/machines/parking/ParkingAnim.hpp"
#include "game/ui/OffScreenPointerItem.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct GlowTest : DrivingTest {
    void SetUp() override {
        DrivingTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Load(DrivingScene({DrivingTask("PickTask", "RoofCrane")}, R"(,
            { "name": "Target", "tag": "Parking", "components": [
                { "type": "MeshRenderer", "mesh": "box",
                  "materials": [ "materials/steel_dark.json", "materials/concrete.json", "materials/target.json" ] },
                { "type": "OffScreenPointerItem" } ] })")));
        GameController* game = GameController::instance.Get();
        ASSERT_NE(game, nullptr);
        glow = std::make_shared<Material>("glow");
        game->parkingGlowMaterial.value = glow;
        for (const char* name : {"glow0", "glow1", "glow2"})
            textures.push_back(Texture::Solid({0, 1, 0, 1}, name));
        for (const auto& t : textures) game->parkingGlowTextures.push_back({"", t});

        target = &Find("Target");
        renderer = target->GetComponent<render::MeshRenderer>();
        for (const auto& m : renderer->materials) own.push_back(m.value);
        ASSERT_EQ(own.size(), 3u);
        anim = target->AddComponent<ParkingAnim>();
    }
    // Which glow texture shows, by number; -1 for none.
    int Shown() const {
        for (size_t i = 0; i < textures.size(); ++i)
            if (glow->mainTexture == textures[i]) return int(i);
        return -1;
    }
    std::vector<std::shared_ptr<Material>> Slots() const {
        std::vector<std::shared_ptr<Material>> out;
        for (const auto& m : renderer->materials) out.push_back(m.value);
        return out;
    }
    std::vector<std::shared_ptr<Material>> AllGlow() const { return {glow, glow, glow}; }

    std::shared_ptr<Material> glow;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<Material>> own;
    Object* target = nullptr;
    render::MeshRenderer* renderer = nullptr;
    ParkingAnim* anim = nullptr;
};

}  // namespace

TEST_F(GlowTest, EverySlotGlowsAndTheTextureStepsOnceASecond) {
    EXPECT_EQ(anim->saveMaterial, own);
    EXPECT_EQ(Slots(), own) << "nothing changes before the GameController has been looked up";
    Frames(1);
    EXPECT_EQ(anim->gameController.Get(), GameController::instance.Get());
    EXPECT_EQ(Slots(), AllGlow());
    EXPECT_EQ(Shown(), 0);
    // Sampled in the middle of each second.
    std::vector<int> shown;
    Seconds(0.5f);
    for (int second = 0; second < 5; ++second) {
        shown.push_back(Shown());
        Seconds(1.0f);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(GlowTest, DisablingPausesWithTheGlowKeptAndEnablingStartsFromTheFirstTexture) {
    Seconds(1.1f);
    ASSERT_EQ(Shown(), 1);
    anim->SetEnabled(false);
    EXPECT_FALSE(anim->parkingAnimRoutine);
    Seconds(3);
    EXPECT_EQ(Shown(), 1) << "paused";
    EXPECT_EQ(Slots(), AllGlow()) << "the glow materials stay";

    renderer->SetSharedMaterial(1, own[1]);  // something else touched the renderer meanwhile
    anim->SetEnabled(true);
    EXPECT_TRUE(anim->parkingAnimRoutine);
    EXPECT_EQ(Shown(), 0) << "the GameController is known, so it starts at once";
    EXPECT_EQ(Slots(), AllGlow());
    Seconds(1.01f);
    EXPECT_EQ(Shown(), 1);
}

TEST_F(GlowTest, ResetAnimRestoresTheTargetAndRemovesTheGlowAndThePointerForGood) {
    Seconds(1.1f);
    ASSERT_NE(target->GetComponent<OffScreenPointerItem>(), nullptr);
    anim->ResetAnim();
    EXPECT_EQ(Slots(), own);
    const int shownAtReset = Shown();
    Frames(1);
    EXPECT_EQ(target->GetComponent<ParkingAnim>(), nullptr);
    EXPECT_EQ(target->GetComponent<OffScreenPointerItem>(), nullptr);
    Seconds(3);
    EXPECT_EQ(Shown(), shownAtReset) << "the cycle has stopped";
    EXPECT_EQ(Slots(), own);
    target->SetActive(false);
    target->SetActive(true);
    Frames(2);
    EXPECT_EQ(Slots(), own) << "showing the target again brings no glow back";
}

TEST(GlowWithoutRenderer, ATargetWithoutAMeshRendererIsReported) {
    RegisterDrivingTestTypes();
    World world;
    LogCapture log;
    world.CreateObject("Bare Target").AddComponent<ParkingAnim>();
    EXPECT_EQ(log.Count("ParkingAnim on 'Bare Target': expected a MeshRenderer on the same object"), 1u);
}
