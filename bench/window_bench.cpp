// Costs that need a display (run under xvfb-run for Mesa's software rasteriser): whole frames of
// the airport at 1280x720 through the GL backend beside the floor of an empty clear-and-swap on the
// same window (the cold starts are in cold_start_bench.cpp).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/desktop/desktop.h"
#include "app/desktop/gl_backend.h"
#include "app/desktop/window.h"
#include "bench/bench_window.h"
#include "bench/game_world.h"
#include "bench/settings.h"
#include "engine/render/render_system.h"
#include "game/menus/MenuScript.h"
#include "game/weather/TorvelWheatherSystem.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of the whole process (the software rasteriser's threads too), milliseconds: a busy
// machine disturbs it far less than the wall clock.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The free flight's first view: the plane on the runway, the airport around it, the HUD on top,
// at graphics level `quality`; `weather` sets the look before the first frame.
void airportFrames(benchmark::State& state, const std::function<void(sky::World&)>& weather,
                   sky::GraphicsQuality quality = sky::GraphicsQuality::Low) {
    auto window = bench::openWindow(state);
    if (!window) return;
    bench::GameWorld g("gl");
    sky::World& w = *g.world;
    auto* rs = w.system<sky::RenderSystem>();
    rs->setBackend(app::GlRenderBackend::create(window->isEs()));
    w.input().screenSize = glm::vec2(window->drawableSize());
    app::Options o;
    o.start = "free-flight";
    if (!app::startGame(w, o).empty()) {
        state.SkipWithError("no free flight");
        return;
    }
    if (weather) weather(w);
    rs->autoQuality = quality;  // the settings' Auto (their default) follows it
    for (int i = 0; i < 30; ++i) {  // the plane settles, glyphs and meshes reach the GPU, rain fills the view
        w.frame(bench::kFrame);
        window->swap();
    }
    int frames = 0;
    const auto t0 = Clock::now();
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        w.frame(bench::kFrame);
        glFinish();
        window->swap();
        ++frames;
    }
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["fps"] = frames / secs;
    state.counters["frame_cpu_ms"] = (processCpuMs() - cpu0) / frames;
    state.counters["draw_calls"] = rs->stats().drawCalls;
    state.counters["particles"] = rs->stats().particles;
    state.counters["render_cpu_ms"] = rs->stats().collectMs + rs->stats().backendMs;
    rs->setBackend(nullptr);
}

void BM_AirportGlFrame(benchmark::State& state) { airportFrames(state, {}); }
BENCHMARK(BM_AirportGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::measured);

// The same view at High: the sun's depth map, the shadowed surfaces, the edge smoothing, the clouds.
void BM_AirportGlFrameHigh(benchmark::State& state) { airportFrames(state, {}, sky::GraphicsQuality::High); }
BENCHMARK(BM_AirportGlFrameHigh)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::measured);

// The same view at night in the rain: the night sky and lamps, snow and rain falling together.
void BM_AirportGlFrameNightRain(benchmark::State& state) {
    airportFrames(state, [](sky::World& w) {
        auto* weather = w.find("/TorvelWheatherSystem")->getComponent<TorvelWheatherSystem>();
        MenuScript::WheatherNum = 2;
        weather->WheatherHandling();
        for (const auto& rain : weather->rainVfx) rain->setActive(true);
        MenuScript::WheatherNum = 0;
    });
}
BENCHMARK(BM_AirportGlFrameNightRain)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::measured);

// The floor: clearing the same window and swapping, nothing drawn.
void BM_ClearAndSwap(benchmark::State& state) {
    auto window = bench::openWindow(state);
    if (!window) return;
    int frames = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        glClearColor(0.4f, 0.6f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        window->swap();
        ++frames;
    }
    state.counters["fps"] = frames / std::chrono::duration<double>(Clock::now() - t0).count();
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::measured);


}  // namespace
