// One headless frame of the game scene with a plane flying, in the world the headless game builds:
// every component, the physics, the UI, animation, the audio mix and the render system's collection
// (null backend). The built-in pilot holds the plane circling the airfield.
#include <benchmark/benchmark.h>

#include "bench/game_world.h"
#include "bench/settings.h"
#include "content/free_flight.h"
#include "content/scenes.h"
#include "engine/render/render_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/gameplay/GameManager.h"

namespace {

void BM_FlightFrame(benchmark::State& state) {
    const int plane = static_cast<int>(state.range(0));
    bench::GameWorld g("flight");
    if (!bench::flyCircles(*g.world, plane)) {
        state.SkipWithError("the take-off did not complete");
        return;
    }
    for (auto _ : state) g.world->frame(bench::kFrame);
    state.SetLabel(content::planeName(plane));
    // Still up there: the frames measured were frames of flight.
    const GameManager* gm = GameManager::instance.get();
    const auto* ac = gm && gm->activeJet ? gm->activeJet->getComponent<AeroplaneController>() : nullptr;
    state.counters["altitude_m"] = ac ? ac->Altitude : -1.0f;
}
BENCHMARK(BM_FlightFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Apply(bench::measured);

// The same frame with every draw collected as a window's frame is (the null backend keeps its
// record): the render system's collection for a real backend, without its GPU work.
void BM_FlightFrameDrawn(benchmark::State& state) {
    bench::GameWorld g("drawn");
    auto* rs = g.world->system<sky::RenderSystem>();
    rs->backendAs<sky::NullRenderBackend>()->keepRecord = true;
    if (!bench::flyCircles(*g.world, 0)) {
        state.SkipWithError("the take-off did not complete");
        return;
    }
    for (auto _ : state) g.world->frame(bench::kFrame);
    state.counters["meshes"] = rs->stats().meshesDrawn;
    state.counters["passes"] = rs->stats().passes;
}
BENCHMARK(BM_FlightFrameDrawn)->Unit(benchmark::kMillisecond)->Apply(bench::measured);

// Retry, Menu and Restart all reload the game scene: tear down, build (airport, planes, HUD,
// sounds) and bring it to life in its first frame.
void BM_ReloadGameScene(benchmark::State& state) {
    bench::GameWorld g("reload");
    g.world->loadSceneNow(content::kGameScene);
    g.world->frame(bench::kFrame);
    for (auto _ : state) {
        g.world->loadSceneNow(content::kGameScene);
        g.world->frame(bench::kFrame);
    }
}
BENCHMARK(BM_ReloadGameScene)->Unit(benchmark::kMillisecond)->Apply(bench::measured);

}  // namespace
