#pragma once
// BotSystem: the world system of the bot. Once a frame, after the input layer has taken the frame's
// events, it lets the AutoPlayer write its inputs. For a chosen level it brings the game straight to
// that level and reports how the level ended; without one, the MenuBot takes the game from the splash
// through the menus, level after level, and reports how the run ended. Ad cards that cover the screen
// are closed first, and the AutoPlayer keeps its hands off while one is up.
#include <memory>
#include <optional>

#include "engine/core/World.hpp"
#include "game/bot/AutoPlayer.hpp"
#include "game/bot/MenuBot.hpp"

namespace slipway::game {

class BotSystem : public WorldSystem {
public:
    BotSystem() { order = -900; }

    // The world's bot system, added on first use.
    static BotSystem& For(World& world);
    static BotSystem* Find(World& world);

    // Play the tasks (the attract mode and the end-to-end runs); off, it only keeps to `level`.
    bool autoplay = false;
    // The level to play (1 …): the run goes straight to the gameplay scene on that level. Without it,
    // autoplay goes through the menus.
    std::optional<int> level;

    void BeginFrame() override;
    void OnSceneCleared() override;

    // For a chosen level: 0 once its level-complete (or game-complete) screen shows, 1 once its fail or
    // time-up screen shows; empty while it is being played. Through the menus: the MenuBot's outcome.
    std::optional<int> Outcome() const;
    // The outcome of a --level beyond the game's levels, with or without --autoplay.
    static constexpr int kBadLevelExit = 2;
    const AutoPlayer* Player() const { return m_player.get(); }
    const MenuBot* Menus() const { return m_menus.get(); }

private:
    void EnterLevel();
    void WatchOutcome();

    std::unique_ptr<AutoPlayer> m_player;
    std::unique_ptr<MenuBot> m_menus;
    float m_cardSince = -1.0f;
    bool m_levelSet = false;
    bool m_switching = false;
    std::optional<int> m_outcome;
};

}  // namespace slipway::game
