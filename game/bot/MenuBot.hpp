#pragma once
// MenuBot: the bot's way through the game as a player clicks it. From the splash it presses the real
// buttons, each as a pointer click on the button's screen rect through the UI event system: it agrees
// to consent, plays from the main menu, slides the level selection to the highest open level with the
// arrows and starts it, confirms the briefing, and lets the AutoPlayer play while the gameplay screen
// is up. After a completed level it goes on with the level-complete screen's next button, through the
// briefing again; it declines the extra-time offer like a player who gives up. Ad cards that cover
// the screen are closed with their close buttons first. Every step is logged as "autoplay: ...".
#include <optional>
#include <string>

#include "engine/core/Ref.hpp"

namespace slipway {
class Object;
class World;
}  // namespace slipway

namespace slipway::game {

class MenuBot {
public:
    // How long a player looks at a new screen before pressing, and how long the bot waits for a
    // press to show its effect (seconds of real time).
    static constexpr float kReadSeconds = 0.5f;
    // Outside play, a step that waits longer than this for its button ends the run as stuck.
    static constexpr float kStuckSeconds = 60.0f;

    explicit MenuBot(World& world);

    // This frame's look at the screen and at most one press; call once a frame after the frame's UI
    // events have been taken.
    void Step();
    // The gameplay screen of a level is up and uncovered: the AutoPlayer's turn.
    bool Playing() const { return m_playing; }
    // 0 once the game-complete screen shows; 1 once a level has failed (its fail or time-up screen
    // shows) or the bot is stuck; empty while the run goes on.
    std::optional<int> Outcome() const { return m_outcome; }
    // The level being played or headed for (0 before the level selection).
    int Level() const { return m_level; }
    // Where the bot is, for the end-of-run line.
    const std::string& Status() const { return m_status; }

    // Closes the ad card on screen, if any, with its close button (after a player's look at it).
    // Returns whether a card is up; `shownSince` keeps when it was first seen.
    static bool HandleAdCard(World& world, float& shownSince);

private:
    void InSplash();
    void InMainMenu();
    void InLevelSelection();
    void InBriefing();
    void InGameplay();
    // Presses the widget (found by path from a root); false, with a log line once, when it is not there
    // or something covers it.
    bool Press(const char* path, const std::string& what);
    bool Press(Object* widget, const std::string& what);
    void Wait(float seconds);
    void Note(const std::string& status);
    void End(int code, const std::string& why);

    World& m_world;
    int m_scene = -1;
    int m_level = 0;
    bool m_playing = false;
    std::optional<int> m_outcome;
    std::string m_status = "starting";
    float m_nextAt = 0.0f;       // no press before this (real time)
    float m_statusSince = 0.0f;  // the status last changed then
    float m_cardSince = -1.0f;
    int m_screenSeen = -1;  // the gameplay screen last seen, to give each new one a look
};

}  // namespace slipway::game
