// What recording and replaying cost. The recorder's own work in a frame of quick level 10's race
// (input state, the pilot's stick, the state hash and the ghost's sample), set against a whole
// headless frame of that race; and a replayed frame of that race, which should cost what a frame
// of headless play costs (BM_QuickRaceFrame).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/replay/run_recorder.h"
#include "app/replay/run_replayer.h"
#include "bench/game_world.h"
#include "bench/settings.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_automation.h"
#include "game/gameplay/GameManager.h"
#include "game/replay/RunStore.h"

namespace {

constexpr int kRaceLevel = 9;

// Enters the race and lets the pilot fly it for `seconds`, or (0) until its run is recorded;
// false when it did not start.
bool race(sky::World& w, double seconds) {
    app::Options o;
    o.headless = true;
    o.start = "quick " + std::to_string(kRaceLevel);
    if (!app::startGame(w, o).empty()) return false;
    w.addSystem(std::make_unique<app::Autopilot>(w)).engage("course", nullptr);
    const auto* recorder = w.system<app::RunRecorder>();
    for (int i = 0; i < 60 * (seconds > 0.0 ? int(seconds) : 400); ++i) {
        w.frame(bench::kFrame);
        if (seconds <= 0.0 && i > 0 && recorder && !recorder->recording()) break;
    }
    return true;
}

void BM_RecorderFrame(benchmark::State& state) {
    bench::GameWorld g("record");
    sky::World& w = *g.world;
    auto* recorder = w.system<app::RunRecorder>();
    if (!race(w, 8.0) || !recorder || !recorder->recording()) {
        state.SkipWithError("the race is not being recorded");
        return;
    }
    // A whole headless frame of the race, for the share below.
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kFrames = 300;
    for (int i = 0; i < kFrames; ++i) w.frame(bench::kFrame);
    const double frameNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / kFrames;
    sky::Joystick* stick = w.findComponent<sky::Joystick>();
    sky::AutomationEvent e{sky::AutomationEvent::Kind::Stick, stick ? &stick->object() : nullptr, 0.1f, -0.2f, {}};
    const auto m0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        recorder->beginFrame();
        e.x += 1e-4f;
        recorder->heard(e);
        recorder->render();
    }
    const double recordNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - m0).count() /
                            double(state.iterations());
    state.counters["frame_us"] = frameNs / 1000.0;
    state.counters["share_of_frame_pct"] = 100.0 * recordNs / frameNs;
}
BENCHMARK(BM_RecorderFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench::smokeRun() ? 2 : 3000);

void BM_ReplayFrame(benchmark::State& state) {
    // The race flown to its end and kept, then replayed from its start.
    std::optional<replay::RunRecording> run;
    {
        bench::GameWorld g("replay-source");
        if (!race(*g.world, 0.0)) {
            state.SkipWithError("the race did not start");
            return;
        }
        std::string why;
        run = replay::readRun(replay::lastRunPath(g.dir), why);
        if (!run) {
            state.SkipWithError(("no recording: " + why).c_str());
            return;
        }
    }
    bench::GameWorld g("replay", false);
    app::Options o;
    o.headless = true;
    o.start = run->start;
    if (!app::startGame(*g.world, o).empty()) {
        state.SkipWithError("the replay did not start");
        return;
    }
    auto& player = g.world->addSystem(std::make_unique<app::RunReplayer>(*g.world, *run));
    for (int i = 0; i < 60 * 8; ++i) player.step();  // as far into the race as the race frame's benchmark
    for (auto _ : state) player.step();
    if (player.divergedAt() >= 0) state.SkipWithError("the replay went another way");
}
void replayLength(benchmark::internal::Benchmark* b) {
    if (bench::smokeRun()) b->Iterations(2);
    else b->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_ReplayFrame)->Unit(benchmark::kMillisecond)->Apply(replayLength);

}  // namespace
