// The minimap's cost: whole frames of a free flight over the airport at 1280x720 through the GL
// backend, with the minimap camera's extra top-down pass into its texture and without it (the
// difference is the pass). Needs a display: run under xvfb-run for Mesa's software rasteriser.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <time.h>

#include <chrono>
#include <cstdlib>

#include "app/autopilot/autopilot.h"
#include "app/desktop/gl_backend.h"
#include "app/desktop/window.h"
#include "bench/bench_window.h"
#include "app/game_app.h"
#include "engine/render/render_system.h"
#include "game/gameplay/GameManager.h"

namespace {

// Each iteration draws one frame with the minimap camera on and one with it off (the widget
// then keeps its last picture): their difference is the cost of the minimap's pass. One window per
// process, so both are measured here.
void BM_MinimapPassOnAFlightFrame(benchmark::State& state) {
    auto window = bench::openWindow(state);
    if (!window) return;
    app::Options options;
    options.headless = true;
    options.start = "free-flight";
    options.plane = 2;
    auto world = app::makeGameWorld(options);
    auto* rs = world->system<sky::RenderSystem>();
    rs->setBackend(app::GlRenderBackend::create(window->isEs()));
    world->input().screenSize = glm::vec2(window->drawableSize());
    if (const std::string why = app::startGame(*world, options); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Airborne over the airfield: the map shows runway, apron and buildings.
    auto& pilot = world->addSystem(std::make_unique<app::Autopilot>(*world));
    pilot.engage("takeoff", nullptr);
    for (int i = 0; i < 60 * 25; ++i) world->frame(1.0f / 60.0f);
    sky::Object& minimapCamera = *GameManager::instance->orthoCam1;

    // Wall time, and the CPU time of the whole process (the software rasteriser's threads too),
    // which a busy machine disturbs far less than the wall clock.
    using Clock = std::chrono::steady_clock;
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    struct Cost {
        double wall = 0.0, cpu = 0.0;
    } with, without;
    int frames = 0, mapMeshes = 0;
    auto timedFrame = [&](bool on, Cost& cost) {
        minimapCamera.setActive(on);
        const auto t0 = Clock::now();
        const double c0 = cpuMs();
        world->frame(1.0f / 60.0f);
        glFinish();
        cost.cpu += cpuMs() - c0;
        cost.wall += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        window->swap();
    };
    // Blocks of frames, so neither side pays for the switch.
    constexpr int kBlock = 30;
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) timedFrame(true, with);
        mapMeshes = rs->stats().meshesDrawn;
        for (int i = 0; i < kBlock; ++i) timedFrame(false, without);
        mapMeshes -= rs->stats().meshesDrawn;
        frames += kBlock;
    }
    state.counters["frame_ms_with_minimap"] = with.wall / frames;
    state.counters["frame_ms_without"] = without.wall / frames;
    state.counters["minimap_pass_ms"] = (with.wall - without.wall) / frames;
    state.counters["frame_cpu_ms_with_minimap"] = with.cpu / frames;
    state.counters["frame_cpu_ms_without"] = without.cpu / frames;
    state.counters["minimap_pass_cpu_ms"] = (with.cpu - without.cpu) / frames;
    state.counters["minimap_meshes"] = mapMeshes;
    rs->setBackend(nullptr);
}
BENCHMARK(BM_MinimapPassOnAFlightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
