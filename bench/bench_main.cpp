// The benchmark runner: Google Benchmark's usual output, then one table of the figures that have a
// target (median of the repetitions), each with its target and figure / target (at most 1 meets it).
// Times are CPU time, except for benchmarks timed on the wall clock (UseRealTime).
// Exits 1 when a benchmark failed for any reason other than a missing display.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/settings.h"

namespace {

struct Target {
    std::string figure;
    std::string benchmark;  // run name, without the aggregate suffix
    std::string counter;    // "" for the time (milliseconds)
    double target;
    bool atMost;  // false: at least
    const char* unit;
};

// A headless frame at 1,500 or 2,000 times real time (a 1/60 s frame).
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double k1500x = kFrameMs / 1500.0, k2000x = kFrameMs / 2000.0;

const Target kTargets[] = {
    {"headless game frame, free flight", "BM_FlightFrame/0", "", k2000x, true, "ms"},
    {"headless race frame, 3 racers", "BM_QuickRaceFrame/iterations:300", "", k1500x, true, "ms"},
    {"  recording it, share of it", "BM_RecorderFrame/iterations:3000", "share_of_frame_pct", 1.0, true, "%"},
    {"  replaying it", "BM_ReplayFrame/iterations:300", "", 0.017, true, "ms"},
    {"scene 1 reload", "BM_ReloadGameScene", "", 5.0, true, "ms"},
    {"physics / raw Bullet", "BM_PhysicsOverhead", "ratio", 1.1, true, "x"},
    {"  the twins' cars apart at the end, at most", "BM_PhysicsOverhead", "car_gap", 1.0, true, "m"},
    {"frame, 10 AI planes on paths, 50 markers", "BM_SceneScaling", "frame_ms_10", 0.0, true, "ms"},
    {"  50 AI planes", "BM_SceneScaling", "frame_ms_50", 0.0, true, "ms"},
    {"  200 AI planes", "BM_SceneScaling", "frame_ms_200", 0.0, true, "ms"},
    {"  per AI plane", "BM_SceneScaling", "us_per_plane", 0.0, true, "us"},
    {"  a plane past 50 / a plane below 50", "BM_SceneScaling", "growth", 1.25, true, "x"},
    {"airport frame, software GL, in flight, Low", "BM_AirportGlFrameInFlight/real_time", "fps", 120.0, false, "fps"},
    {"  the same on 2 rasteriser threads", "BM_AirportGlFrameInFlightTwoThreads/manual_time", "fps", 60.0, false, "fps"},
    {"  on the runway, Low", "BM_AirportGlFrameOnRunway/real_time", "fps", 120.0, false, "fps"},
    {"  high quality (shadows, smoothed edges)", "BM_AirportGlFrameHigh/real_time", "fps", 60.0, false, "fps"},
    {"  at night in the rain", "BM_AirportGlFrameNightRain/real_time", "fps", 0.0, false, "fps"},
    {"  floor: clear and swap", "BM_ClearAndSwap/real_time", "fps", 0.0, false, "fps"},
    {"cold start, exec to first frame, window", "BM_ColdStartExecToFirstFrameWindow/manual_time", "", 200.0, true, "ms"},
    {"cold start, exec to game scene, headless", "BM_ColdStartExecToGameSceneHeadless/manual_time", "", 30.0, true, "ms"},
    {"window memory after 10 min flown, Low", "BM_WindowMemoryAfterTenMinutesOfFlight", "rss_mb", 150.0, true, "MB"},
    {"story playthrough, CPU", "BM_StoryPlaythrough", "", 30000.0, true, "ms"},
    {"mix 32 positional sources", "BM_Mix32Sources", "", 0.0, true, "ms"},
    {"  plain software mixer", "BM_Mix32SourcesSoftware", "", 0.0, true, "ms"},
};

// Every level's headless frame, played by the built-in pilot (bench/level_frame_bench.cpp).
std::vector<Target> targets() {
    std::vector<Target> all(std::begin(kTargets), std::end(kTargets));
    for (const char* kind : {"Story", "Quick"})
        for (int level = 0; level < 10; ++level)
            all.push_back({std::string("headless frame, ") + (kind[0] == 'S' ? "story" : "quick") + " level " + std::to_string(level),
                           std::string("BM_") + kind + "LevelFrame/" + std::to_string(level), "frame_ms", k1500x, true, "ms"});
    return all;
}

double toMs(double t, benchmark::TimeUnit u) {
    switch (u) {
        case benchmark::kNanosecond: return t / 1e6;
        case benchmark::kMicrosecond: return t / 1e3;
        case benchmark::kMillisecond: return t;
        case benchmark::kSecond: return t * 1e3;
    }
    return t;
}

class TableReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> figures;  // "name|counter" -> value
    bool failed = false;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) {
                if (r.error_message.find("no display") == std::string::npos) failed = true;
                continue;
            }
            // The median of repetitions, or the one run when not repeated.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!median && r.run_type == Run::RT_Aggregate) continue;
            std::string name = r.run_name.str();
            if (median) name = name.substr(0, name.rfind("_median"));
            for (const auto& suffix : {"/repeats:5", "/iterations:5", "/iterations:2", "/iterations:1"})
                for (std::size_t at; (at = name.find(suffix)) != std::string::npos;) name.erase(at, std::char_traits<char>::length(suffix));
            if (!median && figures.count(name + "|")) continue;
            // Wall time where the benchmark asks for it (frames on screen, process starts, timed by
            // the benchmark itself); this
            // thread's CPU time otherwise, which a shared machine's load disturbs less.
            const bool wall = name.find("/real_time") != std::string::npos || name.find("/manual_time") != std::string::npos;
            figures[name + "|"] = toMs(wall ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime(), r.time_unit);
            for (const auto& [key, c] : r.counters) figures[name + "|" + key] = c.value;
        }
    }

    void printTable() const {
        std::printf("\n%-44s %12s %12s %8s\n", "figure", "measured", "target", "ratio");
        for (const Target& t : targets()) {
            const auto it = figures.find(t.benchmark + "|" + t.counter);
            if (it == figures.end()) {
                std::printf("%-44s %12s\n", t.figure.c_str(), "not run");
                continue;
            }
            const double v = it->second;
            if (t.target <= 0.0) {
                std::printf("%-44s %9.3g %-3s\n", t.figure.c_str(), v, t.unit);
                continue;
            }
            const double ratio = t.atMost ? v / t.target : t.target / v;
            std::printf("%-44s %9.3g %-3s %s%7.3g %-3s %7.2f%s\n", t.figure.c_str(), v, t.unit, t.atMost ? "<=" : ">=", t.target, t.unit,
                        ratio, ratio <= 1.0 ? "" : "  (missed)");
        }
        std::printf("(ratio = figure / target, or target / figure for an 'at least'; 1 or less meets it)\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (!bench::smokeRun()) reporter.printTable();
    return reporter.failed ? 1 : 0;
}
