// Cold start as a player meets it: the real binary started as a new process for every sample,
// timed from the exec to the line it logs at its first presented frame (window) or at the game
// scene's first frame (headless, `--start free-flight`). The process is stopped there, so the time
// to tear down is not counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/settings.h"

extern char** environ;

namespace {

// Starts the game with `args` and returns the milliseconds until it logs a line containing
// `marker`, or -1 when it exits or closes its error stream first.
double msUntilLine(const std::vector<std::string>& args, const std::string& marker) {
    const auto exe = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "skyport";
    std::vector<std::string> all{exe.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return -1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 2);
    posix_spawn_file_actions_addclose(&fa, pipeFd[0]);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const bool spawned = posix_spawn(&pid, all[0].c_str(), &fa, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&fa);
    ::close(pipeFd[1]);
    double ms = -1;
    if (spawned) {
        std::FILE* err = ::fdopen(pipeFd[0], "r");
        char line[4096];
        while (err && std::fgets(line, sizeof line, err))
            if (std::string(line).find(marker) != std::string::npos) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (err) std::fclose(err);
    } else {
        ::close(pipeFd[0]);
    }
    return ms;
}

void coldStart(benchmark::State& state, std::vector<std::string> args, const std::string& marker) {
    const auto dir = std::filesystem::temp_directory_path() / ("skyport-bench-cold-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    args.insert(args.end(), {"--data-dir", dir.string(), "--verbose"});
    for (auto _ : state) {
        const double ms = msUntilLine(args, marker);
        if (ms < 0) {
            state.SkipWithError("the game did not reach its first frame");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Exec to the first frame on screen: the window, its GL context and shaders, the game scene with
// the plane on the runway, one frame drawn and swapped.
void BM_ColdStartExecToFirstFrameWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    coldStart(state, {"--start", "free-flight"}, "first frame presented");
}
BENCHMARK(BM_ColdStartExecToFirstFrameWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(bench::measuredFew);

// Exec to the game scene's first frame without a window, entered as `--start free-flight`.
void BM_ColdStartExecToGameSceneHeadless(benchmark::State& state) {
    coldStart(state, {"--headless", "--start", "free-flight"}, "first frame of the game scene");
}
BENCHMARK(BM_ColdStartExecToGameSceneHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(bench::measuredFew);

}  // namespace
