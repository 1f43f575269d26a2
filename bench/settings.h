#pragma once
// How the benchmarks with a target are run: five repetitions, reported as their median, or, in
// the test suite's smoke run (SKYPORT_BENCH_SMOKE set), a couple of iterations once: that run
// only checks that every benchmark still works, never how fast.
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace bench {

inline bool smokeRun() { return std::getenv("SKYPORT_BENCH_SMOKE") != nullptr; }

/// For a benchmark with a target (last in its registration chain).
inline void measured(benchmark::internal::Benchmark* b) {
    if (smokeRun()) b->Iterations(2);
    else b->Repetitions(5)->ReportAggregatesOnly(true);
}

/// The same for costly one-shot runs (cold starts): a fixed count per repetition.
inline void measuredFew(benchmark::internal::Benchmark* b) {
    if (smokeRun()) b->Iterations(1);
    else b->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace bench
