#pragma once
// BotPace: how the bot's hands move. Fast is the test pace (controls set at once, no pause). Human plays
// like a careful person: it reads each new task before touching anything, reacts late, moves a control
// no faster than a thumb does and is a little off in how far it pushes, so every level's time limit can
// be checked against a human's pace. One setting for the process, chosen on the command line.
namespace slipway::game {

struct BotPace {
    bool human = false;
    float readSeconds = 4.0f;       // a new task's instruction is read before the first move
    float reactionSeconds = 0.35f;  // from seeing a change to starting to move
    float controlRate = 2.0f;       // largest change of a control per second (full reversal in 1 s)
    float imprecision = 0.15f;      // each push is off by up to this fraction, redrawn every few seconds
    // Share of the remaining distance a crane control is pushed to close in one frame. A person's hand
    // cannot stop a control at once, so it eases off well before the target instead.
    float approachGain = 0.35f;

    static BotPace& Current();
    static BotPace Human() {
        BotPace p{true};
        p.approachGain = 0.04f;
        return p;
    }
};

}  // namespace slipway::game
