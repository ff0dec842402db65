// Cold start of the game to its first gameplay frame, as a player or a script starts it: the real `slipway`
// executable run as a fresh process (dynamic linking, content loading, the first frame and shutdown
// included) with `--scene 4 --frames 1`, timed from spawn to exit. Two ways:
//   headless  `--headless`: no window, no sound output (the bot's and the tests' runs). Budget: 35 ms.
//   window    a window through SDL's offscreen driver (OpenGL on llvmpipe where there is no GPU), with the
//             sound device the platform gives (OpenAL may fall back to silence); its first frame is drawn.
// Each iteration is one process; the counters are over all iterations: median_ms and min_ms of the wall
// time (quote the median: the machine may be shared), cpu_ms the median user+system time of the child.
// Set SLIPWAY_BENCH_BINARY to time another build of the game (e.g. a copy of an older one) the same way.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Child {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    int status = -1;
};

// Runs the game once with its output thrown away; `extraEnv` entries ("NAME=value") are added to ours.
Child RunGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) {
            return entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        });
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        struct rusage usage {};
        int status = 0;
        if (wait4(pid, &status, 0, &usage) == pid) {
            child.wallSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            child.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
            child.status = status;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ColdStart(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    state.SetLabel(window ? "window (SDL offscreen)" : "headless");
    const char* other = std::getenv("SLIPWAY_BENCH_BINARY");
    const std::string binary = other && *other ? other : SLIPWAY_BINARY;
    char pattern[] = "/tmp/slipway-bench-start-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    std::vector<std::string> args = {binary, "--scene", "4", "--frames", "1", "--data-dir", dir + "/data"};
    std::vector<std::string> env;
    if (window) {
        // The game opens a window only where it sees a display; SDL's offscreen driver needs none.
        env = {"SDL_VIDEODRIVER=offscreen", "DISPLAY=:offscreen"};
        args.insert(args.end(), {"--size", "1280x720"});
    } else {
        args.push_back("--headless");
    }
    RunGame(args, env);  // the first run makes the data folder and warms the file cache
    std::vector<double> walls, cpus;
    for (auto _ : state) {
        const Child c = RunGame(args, env);
        if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0) {
            state.SkipWithError("the game did not start and exit cleanly (run it by hand to see why)");
            break;
        }
        state.SetIterationTime(c.wallSeconds);
        walls.push_back(c.wallSeconds);
        cpus.push_back(c.cpuSeconds);
    }
    std::filesystem::remove_all(dir);
    if (walls.empty()) return;
    state.counters["median_ms"] = Median(walls) * 1e3;
    state.counters["min_ms"] = *std::min_element(walls.begin(), walls.end()) * 1e3;
    state.counters["cpu_ms"] = Median(cpus) * 1e3;
    if (!window) state.counters["budget_ms"] = 35;
}
BENCHMARK(BM_ColdStart)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
