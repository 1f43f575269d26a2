// One headless frame of a quick-level race with every racer flying: quick level 10's three AI
// racers on their paths and the player's plane flown through the rings by the built-in pilot.
#include <benchmark/benchmark.h>

#include "bench/game_world.h"
#include "bench/settings.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/PathFollower.h"

namespace {

constexpr int kRaceLevel = 9;

void BM_QuickRaceFrame(benchmark::State& state) {
    bench::GameWorld g("race");
    app::Options o;
    o.headless = true;
    o.start = "quick " + std::to_string(kRaceLevel);
    if (!app::startGame(*g.world, o).empty()) {
        state.SkipWithError("the race did not start");
        return;
    }
    auto& pilot = g.world->addSystem(std::make_unique<app::Autopilot>(*g.world));
    pilot.engage("course", nullptr);
    const GameManager* gm = GameManager::instance.get();
    auto racersFlying = [gm] {
        int n = 0;
        for (const auto& r : gm->opponentPlane)
            if (const auto* f = r ? r->getComponent<PathFollower>() : nullptr; f && f->speed > 0.0f) ++n;
        return n;
    };
    // Released, and a few seconds into the race so caches and pools reach their steady size.
    for (int i = 0; i < 60 * 8; ++i) g.world->frame(bench::kFrame);
    if (gm->opponentPlane.empty() || racersFlying() != static_cast<int>(gm->opponentPlane.size())) {
        state.SkipWithError("the racers are not flying");
        return;
    }
    for (auto _ : state) g.world->frame(bench::kFrame);
    state.counters["racers"] = racersFlying();
    if (gm->levelFinished) state.SkipWithError("the race ended while it was measured");
}
// 5 x 300 frames: 25 s of racing, all before the finish (the pilot needs about 40 s).
void raceLength(benchmark::internal::Benchmark* b) {
    if (bench::smokeRun()) b->Iterations(2);
    else b->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);
}
BENCHMARK(BM_QuickRaceFrame)->Unit(benchmark::kMillisecond)->Apply(raceLength);

}  // namespace
