#include "game/bot/BotHooks.hpp"

#include <memory>

#include "engine/core/FixedLog.hpp"
#include "game/bot/BotPace.hpp"
#include "game/bot/BotSystem.hpp"

namespace slipway::game {

namespace {
struct BotOptions {
    bool autoplay = false;
    std::string pace;
    int level = 0;  // 0: none chosen
    std::optional<long long> frames;
    long long framesRun = 0;
};
}  // namespace

void InstallBot(GameHooks& hooks) {
    auto options = std::make_shared<BotOptions>();

    CommandLine::Extend extend = hooks.extendCommandLine;
    hooks.extendCommandLine = [extend, options](CommandLineOptions& line) {
        if (extend) extend(line);
        // --autoplay may come with or without its pace, so whether it was given is asked separately.
        line.Text("--autoplay", options->pace,
                  "let the bot play (fast, the default, or human: a careful person's pace, reading each "
                  "task and reacting late): without --level from the splash through the menus, level "
                  "after level (exit 0 after the game-complete screen, 1 on a failed level)")
            .ValueOptional()
            .OneOf({"", "fast", "human"})
            .Given(options->autoplay);
        line.Integer("--level", options->level,
                     "go straight to this level; with --autoplay the run ends when its end screen shows "
                     "(exit 0 completed, 1 failed or out of frames)")
            .Within(1, 99);
    };

    auto ready = hooks.onWorldReady;
    hooks.onWorldReady = [ready, options](World& world, const AppOptions& app) {
        if (ready) ready(world, app);
        options->frames = app.frames;
        BotPace::Current() = options->pace == "human" ? BotPace::Human() : BotPace{};
        if (!options->autoplay && options->level == 0) return;
        BotSystem& bot = BotSystem::For(world);
        bot.autoplay = options->autoplay;
        if (options->level > 0) bot.level = options->level;
    };

    auto check = hooks.checkExit;
    hooks.checkExit = [check, options](World& world) -> std::optional<int> {
        if (check)
            if (auto code = check(world)) return code;
        const BotSystem* bot = BotSystem::Find(world);
        if (bot && bot->Outcome() == BotSystem::kBadLevelExit) return BotSystem::kBadLevelExit;
        if (!options->autoplay) return std::nullopt;
        ++options->framesRun;
        if (bot && bot->Outcome()) return bot->Outcome();
        if (options->level == 0) {
            // Through the menus --frames bounds the run like any other: it ends there, as it would.
            if (options->frames && options->framesRun >= *options->frames)
                FixedLog::Info("autoplay: {} frames run (--frames); the bot was at: {}", options->framesRun,
                               bot && bot->Menus() ? bot->Menus()->Status() : std::string("nothing"));
            return std::nullopt;
        }
        if (options->frames && options->framesRun >= *options->frames) {
            FixedLog::Error("autoplay: level {} not finished after {} frames ({})", options->level,
                            options->framesRun,
                            bot && bot->Player() ? bot->Player()->Status() : std::string("no player"));
            return 1;
        }
        return std::nullopt;
    };
}

}  // namespace slipway::game
