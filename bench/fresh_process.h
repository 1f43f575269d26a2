#pragma once
// Runs one benchmark of this binary in a new process, for figures a long-lived benchmark process
// would spoil (memory) or that a process fixes at its start (the software rasteriser's threads),
// and returns the counters of its median run.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// Set in the environment of the process freshProcessCounters starts.
inline constexpr const char* kFreshProcessVariable = "SKYPORT_BENCH_FRESH";

/// Whether this process was started by freshProcessCounters.
bool inFreshProcess();

/// Runs the benchmark called `name` (exactly) in a new process of this binary, with `environment`
/// ("KEY=VALUE") added to this one's; the counters of its median repetition (or of its one run),
/// nullopt when it failed or did not run.
std::optional<std::map<std::string, double>> freshProcessCounters(const std::string& name,
                                                                   const std::vector<std::string>& environment);

}  // namespace bench
