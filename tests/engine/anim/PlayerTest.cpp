// The legacy Animation player and the Animator as the game drives them: switching clips, automatic
// play on activation, bindable methods, the blink panel's flash and the rail door.
#include "AnimTestSupport.hpp"

#include "engine/core/Asset.hpp"
#include "engine/core/Event.hpp"

using namespace slipway;
using namespace slipway::animtest;

namespace {
// Builds a one-second clip that moves position.x in a straight line from 0 to the given end value,
// so x is clip time multiplied by that value: with the default of 1, x reads 0.5 at half a second.
// Doubled braces are fmt's escape for literal ones.
std::shared_ptr<AnimationClip> Slide(const char* name, const char* wrap = "loop", float to = 1) {
    return AnimationClip::Parse(fmt::format(R"({{ "name": "{}", "wrap": "{}",
        "curves": [ {{ "property": "position.x", "keys": [[0, 0], [1, {}]] }} ] }})",
                                            name, wrap, to),
                                "test.json");
}
}  // namespace

TEST_F(AnimTest, PlayingAClipStopsTheOthersAndReplayingDoesNotRewind) {
    Animation& anim = Build({Slide("left"), Slide("right", "loop", -1)}, /*playAutomatically=*/false);
    EXPECT_FALSE(anim.isPlaying());
    ASSERT_TRUE(anim.Play("left"));
    // Tracks switch clips every frame from input; asking again for the playing clip must not restart it.
    for (int i = 0; i < 4; ++i) {
        anim.Play("left");
        world.RunFrame(0.125f);
    }
    // Four frames of 0.125 s add up to 0.5; a Play that rewound the clip would leave 0.125 here.
    EXPECT_FLOAT_EQ(anim.GetTime("left"), 0.5f);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().x, 0.5f);

    anim.Play("right");
    EXPECT_FALSE(anim.IsPlaying("left"));
    EXPECT_FLOAT_EQ(anim.GetTime("left"), 0.0f) << "a stopped clip is rewound";
    Step(0.25f);
    // This clip runs from 0 to -1, so a quarter second puts x at -0.25; any pose still coming from
    // the stopped clip would shift it.
    EXPECT_FLOAT_EQ(rig->transform().localPosition().x, -0.25f);

    LogCapture log;
    EXPECT_FALSE(anim.Play("ExcavatorRails"));
    EXPECT_TRUE(log.Contains("Play('ExcavatorRails'): no clip of that name (clips: 'left', 'right')"));
    EXPECT_TRUE(anim.IsPlaying("right")) << "a refused Play changes nothing";

    anim.Stop();
    Step(0.5f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(rig->transform().localPosition().x, -0.25f) << "Stop leaves the last pose";
    EXPECT_EQ(AnimSystem::For(world).PlayingCount(), 0u) << "idle players are not stepped";

    // The time is set by hand while nothing plays, and Play must keep it: 0.75 plus the 0.125 s
    // step gives 0.875.
    anim.SetTime("left", 0.75f);
    anim.Play("left");
    Step(0.125f);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().x, 0.875f)
        << "a clip moved while stopped starts from there";
}

TEST_F(AnimTest, SpeedsSetBeforePlayingAreKeptPerClip) {
    // The tracks' start-up: play the default clip, then hold the three track clips still.
    Animation& anim = Build({Slide("both"), Slide("leftTrack"), Slide("rightTrack")});
    // One clip is already playing here and the other two are not; the speed has to stick in both
    // states.
    for (const char* name : {"both", "leftTrack", "rightTrack"}) anim.SetSpeed(name, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(anim.GetTime("both"), 0.0f);
    anim.Play("leftTrack");
    anim.SetSpeed("leftTrack", -0.5f);
    Step(0.5f);
    // Half a second at -0.5 takes the time from 0 to -0.25, which the one-second loop wraps to
    // 0.75.
    EXPECT_FLOAT_EQ(anim.GetTime("leftTrack"), 0.75f);
    anim.Play("both");
    Step(0.5f);
    // Play keeps the stored speed of 0 instead of returning to 1, so the time stays put, and the
    // clip it stops keeps its -0.5.
    EXPECT_FLOAT_EQ(anim.GetSpeed("both"), 0.0f);
    EXPECT_FLOAT_EQ(anim.GetTime("both"), 0.0f);
    EXPECT_FLOAT_EQ(anim.GetSpeed("leftTrack"), -0.5f);
}

TEST_F(AnimTest, BindableMethodsReachThePlayerFromContent) {
    Animation& anim = Build({Slide("idle"), Slide("open", "once")}, /*playAutomatically=*/false);
    Event onClick;
    EventCall call;
    call.target = Ref<Object>(rig);
    call.component = "Animation";
    call.method = "Play";
    // The kind selects which value field of the argument is passed on, so it has to match the
    // stringValue set next.
    call.arg.kind = EventArg::Kind::String;
    call.arg.stringValue = "open";
    onClick.calls.push_back(call);
    onClick.Invoke();
    EXPECT_TRUE(anim.IsPlaying("open"));
    EXPECT_TRUE(rig->SendMessage("Stop"));
    EXPECT_FALSE(anim.isPlaying());
}

TEST_F(AnimTest, PlayAutomaticallyReplaysTheDefaultClipOnEachActivation) {
    Animation& anim = Build({Slide("pulse", "once")});
    Step(0.5f);
    rig->SetActive(false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(anim.GetTime("pulse"), 0.5f) << "an inactive player does not advance";
    rig->SetActive(true);
    Step(0.25f);
    // Carrying on from 0.5 would read 0.75 here.
    EXPECT_FLOAT_EQ(anim.GetTime("pulse"), 0.25f) << "activation starts the default clip over";

    anim.playAutomatically = false;
    anim.SetEnabled(false);
    anim.SetEnabled(true);
    Step(0.25f);
    // The earlier 0.25 plus this step gives 0.5; a restart would read 0.25 again.
    EXPECT_FLOAT_EQ(anim.GetTime("pulse"), 0.5f) << "without playAutomatically, enabling carries on";
}

TEST_F(AnimTest, BlinkFlashBlinksThenDeactivatesItsPanel) {
    auto flash =
        std::static_pointer_cast<AnimationClip>(AssetLoaders::Load("AnimationClip", "anim/blink_flash.json"));
    ASSERT_TRUE(flash);
    Animation& anim = Build({flash});
    Tint& tint = *rig->GetComponent<Tint>();
    // The second round shows that the panel can be used again: activating it must replay the whole
    // flash with the same count and length.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The recorded calls outlive a round, so without this the second round would also see the
        // first one's OnDisable.
        Listener::calls.clear();
        int flashes = 0;
        bool bright = false;
        int frames = 0;
        // The cap of 200 frames, about 3.3 s, makes a panel that never switches off fail the test
        // instead of hanging it.
        while (rig->activeSelf() && frames < 200) {
            world.RunFrame(1.0f / 60);
            ++frames;
            // Counts rising edges: bright still holds the previous frame's state here, so a flash
            // lasting several frames counts once. It must be updated after this line, not before.
            if (!bright && tint.color.a > 0.6f) ++flashes;
            bright = tint.color.a > 0.6f;
        }
        EXPECT_FALSE(rig->activeSelf());
        // The length is measured in whole frames, so it may be off by up to one and a half of
        // them.
        EXPECT_NEAR(frames / 60.0f, 1.5f, 1.5f / 60) << "the panel goes away when the flash ends";
        EXPECT_EQ(flashes, 3);
        EXPECT_EQ(Calls(), "OnDisable") << "its components hear about it once";
        EXPECT_FALSE(anim.isPlaying());
        Step(0.5f);
        rig->SetActive(true);  // the next hand-over shows the panel again
    }
}

TEST_F(AnimTest, AnimatorAdvancesOnlyWhileEnabled) {
    Animator& animator = Build<Animator>({Slide("arms")});
    Step(0.25f);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().x, 0.25f);
    animator.SetEnabled(false);
    Step(0.5f);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().x, 0.25f) << "disabled: keeps the pose";
    // The object is switched off before the component is enabled again, so the next check depends
    // on the object's state alone.
    rig->SetActive(false);
    animator.SetEnabled(true);
    Step(0.5f);
    EXPECT_FLOAT_EQ(animator.time(), 0.25f) << "an inactive object does not animate either";
    rig->SetActive(true);
    Step(0.25f);
    EXPECT_FLOAT_EQ(rig->transform().localPosition().x, 0.5f) << "enabled again: carries on";
    animator.speed = 2;
    Step(0.375f);
    // From 0.5, a step of 0.375 s at double speed adds 0.75; the resulting 1.25 wraps to 0.25.
    EXPECT_FLOAT_EQ(rig->transform().localPosition().x, 0.25f) << "a looping clip wraps";
}

TEST_F(AnimTest, RailDoorOpensWhenItsAnimatorIsEnabledAndStaysOpen) {
    auto door = std::static_pointer_cast<AnimationClip>(
        AssetLoaders::Load("AnimationClip", "anim/rail_door_open.json"));
    ASSERT_TRUE(door);
    Animator& animator = Build<Animator>({door}, true, /*enabled=*/false);
    // The door is a child added after the animator was built, yet the clip still has to find and
    // turn it.
    Object& doorLeaf = world.CreateObject("Door", rig);
    Step(1.0f);
    EXPECT_NEAR(doorLeaf.transform().localEulerAngles().y, 0.0f, 1e-4f);
    animator.SetEnabled(true);
    Step(1.0f);
    EXPECT_NEAR(doorLeaf.transform().localEulerAngles().y, 45.0f, 1e-3f);
    // Five seconds of play in total: the angle must hold at 90 degrees, neither wrapping to the
    // start nor turning further.
    Step(4.0f);
    EXPECT_NEAR(doorLeaf.transform().localEulerAngles().y, 90.0f, 1e-3f);
}
