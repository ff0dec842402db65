// Clip events: each passed once per pass, in the order the play head passes them.
#include "AnimTestSupport.hpp"

using namespace slipway;
using namespace slipway::animtest;

// A row plays for dt * frames seconds, scaled by speed. Two passes in one step cover 8 * 0.25 = 2
// seconds, and landing on 2 also starts a third pass, hence the last A. Ping-pong turns at 1,
// where D fires once, and is back at 0 after 2 seconds.
TEST_F(AnimTest, EventsFireOncePerPassInPlayOrder) {
    struct Row {
        const char* name;
        const char* wrap;
        float speed;
        float dt;
        int frames;
        const char* expected;
    };
    // Events: A at 0, B at 0.25, Note(7) at 0.5, D at the end (1).
    const Row rows[] = {
        {"small steps", "once", 1, 0.125f, 12, "A B Note7 D"},
        {"one big step", "once", 4, 0.25f, 1, "A B Note7 D"},
        {"big step then more", "once", 4, 0.25f, 5, "A B Note7 D"},
        {"loop across the wrap", "loop", 1, 0.25f, 6, "A B Note7 D A B Note7"},
        {"loop, two passes in one step", "loop", 8, 0.25f, 1, "A B Note7 D A B Note7 D A"},
        {"ping-pong there and back", "pingPong", 1, 0.25f, 8, "A B Note7 D Note7 B A"},
        {"backwards", "once", -1, 0.25f, 5, "D Note7 B A"},
        {"standing still", "once", 0, 0.25f, 4, "A"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Time::Reset();
        Listener::calls.clear();
        // The events are listed out of time order, D first, so the expected strings also depend on
        // play order rather than file order.
        auto clip = Clip(fmt::format(R"({{ "name": "beats", "length": 1, "wrap": "{}", "events": [
            {{ "time": 1, "method": "D" }}, {{ "time": 0, "method": "A" }},
            {{ "time": 0.25, "method": "B" }}, {{ "time": 0.5, "method": "Note", "arg": 7 }} ] }})",
                                     r.wrap));
        Animation& anim = Build({clip}, /*playAutomatically=*/false);
        anim.SetSpeed("beats", r.speed);
        anim.Play("beats");
        Step(r.dt * float(r.frames), r.dt);
        EXPECT_EQ(Calls(), r.expected);
        // Each row builds a new rig in the same world; the old player must go, or it could add to
        // the shared call list.
        world.Destroy(*rig);
        world.RunEndOfFrame();
    }
}

// The first frame covers 0 to 0.25 and so reaches A and Halt, which stops the player from within
// its own event. B at 0.3 would be due in the next frame, and four more frames show that it stays
// silent.
TEST_F(AnimTest, HandlerThatStopsTheClipEndsTheStep) {
    auto clip = Clip(R"({ "name": "halting", "length": 1, "events": [
        { "time": 0.1, "method": "A" }, { "time": 0.2, "method": "Halt" }, { "time": 0.3, "method": "B" } ] })");
    Animation& anim = Build({clip});
    Step(0.25f, 0.25f);
    Step(1.0f, 0.25f);
    EXPECT_EQ(Calls(), "A Halt");
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(AnimSystem::For(world).PlayingCount(), 0u);
}
