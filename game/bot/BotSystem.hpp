#pragma once
// BotSystem: the world system of the bot. Once a frame, after the input layer has taken the frame's
// events, it lets the AutoPlayer write its inputs; for a chosen level it brings the game to that level
// and reports how the level ended.
#include <memory>
#include <optional>

#include "engine/core/World.hpp"
#include "game/bot/AutoPlayer.hpp"

namespace slipway::game {

class BotSystem : public WorldSystem {
public:
    BotSystem() { order = -900; }

    // The world's bot system, added on first use.
    static BotSystem& For(World& world);
    static BotSystem* Find(World& world);

    // Play the tasks (the attract mode and the end-to-end runs); off, it only keeps to `level`.
    bool autoplay = false;
    // The level to play (1 …): the run goes straight to the gameplay scene on that level.
    std::optional<int> level;

    void BeginFrame() override;
    void OnSceneCleared() override;

    // For a chosen level: 0 once its level-complete (or game-complete) screen shows, 1 once its fail or
    // time-up screen shows; empty while it is being played.
    std::optional<int> Outcome() const { return m_outcome; }
    const AutoPlayer* Player() const { return m_player.get(); }

private:
    void EnterLevel();
    void WatchOutcome();

    std::unique_ptr<AutoPlayer> m_player;
    bool m_levelSet = false;
    bool m_switching = false;
    std::optional<int> m_outcome;
};

}  // namespace slipway::game
