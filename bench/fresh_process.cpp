/*
 * Re-executes the running binary with a benchmark filter and gets the figures back through a
 * temporary JSON report. The child's environment carries a marker variable, which inFreshProcess
 * looks for, so a benchmark can tell whether it is the child. The parent blocks until the child
 * exits, then reduces the report to one map of numbers.
 */
#include "bench/fresh_process.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

bool inFreshProcess() { return std::getenv(kFreshProcessVariable) != nullptr; }

std::optional<std::map<std::string, double>> freshProcessCounters(const std::string& name,
                                                                   const std::vector<std::string>& environment) {
    const auto exe = std::filesystem::canonical("/proc/self/exe");
    const auto out = std::filesystem::temp_directory_path() / ("skyport-bench-fresh-" + std::to_string(::getpid()) + ".json");
    // The name is read as a regular expression: "BM_X" also matches "BM_X/3", but not "BM_XY".
    std::vector<std::string> args{exe.string(), "--benchmark_filter=^" + name + "(/|$)", "--benchmark_out=" + out.string(),
                                  "--benchmark_out_format=json"};
    std::vector<std::string> env{std::string(kFreshProcessVariable) + "=1"};
    env.insert(env.end(), environment.begin(), environment.end());
    for (char** e = environ; *e; ++e) env.emplace_back(*e);  // the first of a name wins
    // These point into the strings above, so args and env must not change until the spawn.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (!spawned || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::ifstream in(out);
    // With exceptions off, an unreadable report comes back as a discarded value.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    std::error_code ec;
    std::filesystem::remove(out, ec);
    if (doc.is_discarded() || !doc.contains("benchmarks")) return std::nullopt;
    std::optional<std::map<std::string, double>> found;
    for (const auto& run : doc["benchmarks"]) {
        if (run.value("error_occurred", false)) return std::nullopt;
        const bool median = run.value("aggregate_name", "") == "median";
        // Mean, stddev and other aggregates are skipped; plain runs serve as a fallback, the last
        // one winning unless a median turns up.
        if (!median && run.value("run_type", "") != "iteration") continue;
        std::map<std::string, double> counters;
        // Counters sit beside the built-in fields, so real_time, cpu_time and iterations land in
        // the map too.
        for (const auto& [key, value] : run.items())
            if (value.is_number()) counters[key] = value.get<double>();
        found = std::move(counters);
        if (median) break;
    }
    return found;
}

}  // namespace bench
