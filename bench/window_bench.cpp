// Costs that need a display (run under xvfb-run for Mesa's software rasteriser): whole frames of
// the airport at 1280x720 through the GL backend beside the floor of an empty clear-and-swap on the
// same window (the cold starts are in cold_start_bench.cpp).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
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
#include "bench/fresh_process.h"
#include "bench/game_world.h"
#include "bench/settings.h"
#include "engine/render/render_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/gameplay/GameManager.h"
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

// This process's resident memory (a /proc/self/status field such as VmRSS), megabytes.
double residentMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + line.find(':') + 1) / 1024.0;
    return 0.0;
}

// Frames of `w` drawn, finished and swapped while the benchmark runs: frames per second of wall
// time, the whole process's CPU per frame, and what the last frame drew.
void timeFrames(benchmark::State& state, app::Window& window, sky::World& w) {
    auto* rs = w.system<sky::RenderSystem>();
    int frames = 0;
    const auto t0 = Clock::now();
    const double cpu0 = processCpuMs();
    for (auto _ : state) {
        w.frame(bench::kFrame);
        glFinish();
        window.swap();
        ++frames;
    }
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["fps"] = frames / secs;
    state.counters["frame_cpu_ms"] = (processCpuMs() - cpu0) / frames;
    state.counters["draw_calls"] = rs->stats().drawCalls;
    state.counters["particles"] = rs->stats().particles;
    state.counters["render_cpu_ms"] = rs->stats().collectMs + rs->stats().backendMs;
}

// Draws the next `count` frames of `w` and swaps them (what reaches the GPU on first sight).
void warmUp(app::Window& window, sky::World& w, int count = 30) {
    for (int i = 0; i < count; ++i) {
        w.frame(bench::kFrame);
        window.swap();
    }
}

// The game world of the benchmarks drawn through the GL backend into `window`.
sky::RenderSystem& drawInto(app::Window& window, sky::World& w) {
    auto* rs = w.system<sky::RenderSystem>();
    rs->setBackend(app::GlRenderBackend::create(window.isEs()));
    w.input().screenSize = glm::vec2(window.drawableSize());
    return *rs;
}

// The free flight's first view: the plane on the runway, the airport around it, the HUD on top,
// at graphics level `quality`; `weather` sets the look before the first frame.
void airportFrames(benchmark::State& state, const std::function<void(sky::World&)>& weather,
                   sky::GraphicsQuality quality = sky::GraphicsQuality::Low) {
    auto window = bench::openWindow(state);
    if (!window) return;
    bench::GameWorld g("gl");
    sky::World& w = *g.world;
    sky::RenderSystem& rs = drawInto(*window, w);
    app::Options o;
    o.start = "free-flight";
    if (!app::startGame(w, o).empty()) {
        state.SkipWithError("no free flight");
        return;
    }
    if (weather) weather(w);
    rs.autoQuality = quality;  // the settings' Auto (their default) follows it
    warmUp(*window, w);  // the plane settles, glyphs and meshes reach the GPU, rain fills the view
    timeFrames(state, *window, w);
    rs.setBackend(nullptr);
}

void BM_AirportGlFrameOnRunway(benchmark::State& state) { airportFrames(state, {}); }
BENCHMARK(BM_AirportGlFrameOnRunway)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::measured);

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

// In flight over the airport at Low: the built-in pilot takes off (those frames are not drawn),
// turns back and flies over the runway while the frames are timed, the airport filling the view
// ahead of the chase camera.
void BM_AirportGlFrameInFlight(benchmark::State& state) {
    auto window = bench::openWindow(state);
    if (!window) return;
    bench::GameWorld g("gl-flight");
    sky::World& w = *g.world;
    sky::RenderSystem& rs = drawInto(*window, w);
    rs.autoQuality = sky::GraphicsQuality::Low;
    rs.drawFrames = false;
    app::Autopilot* pilot = bench::flyCircles(w, 0);
    rs.drawFrames = true;
    if (!pilot) {
        state.SkipWithError("the take-off did not complete");
        return;
    }
    warmUp(*window, w);
    timeFrames(state, *window, w);
    rs.setBackend(nullptr);
}
BENCHMARK(BM_AirportGlFrameInFlight)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(bench::measured);

// The same flight with the software rasteriser on two threads (LP_NUM_THREADS=2, as a small
// machine has): a new process, since the rasteriser reads its thread count once, at its start.
void BM_AirportGlFrameInFlightTwoThreads(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    std::optional<std::map<std::string, double>> counters;
    for (auto _ : state) {
        counters = bench::freshProcessCounters("BM_AirportGlFrameInFlight", {"LP_NUM_THREADS=2"});
        if (!counters || !counters->count("fps")) {
            state.SkipWithError("the flight in a new process did not run");
            return;
        }
        state.SetIterationTime(1.0 / counters->at("fps"));
    }
    for (const char* key : {"fps", "frame_cpu_ms", "draw_calls"}) state.counters[key] = counters->count(key) ? counters->at(key) : 0.0;
}
BENCHMARK(BM_AirportGlFrameInFlightTwoThreads)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The window's memory after ten minutes of flight at Low, in a process of its own (RSS, what the
// system counts against the game, software rasteriser included). Ten minutes of game time are
// flown in 1/60 s steps, as in play, so everything the game makes in that time is made; three
// frames are drawn and shown for every second flown (the plane moves under 30 m between them), so
// what the renderer keeps for what it has seen (meshes and textures on the GPU, glyphs, pools)
// grows as in play, in a tenth of the time.
void windowMemoryAfterFlight(benchmark::State& state) {
    auto window = bench::openWindow(state);
    if (!window) return;
    bench::GameWorld g("gl-memory");
    sky::World& w = *g.world;
    sky::RenderSystem& rs = drawInto(*window, w);
    rs.quality = sky::GraphicsQuality::Low;
    rs.drawFrames = false;
    app::Autopilot* pilot = bench::flyCircles(w, 0);
    if (!pilot) {
        state.SkipWithError("the take-off did not complete");
        return;
    }
    const int steps = int((bench::smokeRun() ? 10.0f : 600.0f) / bench::kFrame);
    constexpr int kStepsPerDrawnFrame = 20;
    for (auto _ : state)
        for (int i = 0; i < steps; ++i) {
            rs.drawFrames = i % kStepsPerDrawnFrame == 0;
            w.frame(bench::kFrame);
            if (rs.drawFrames) window->swap();
        }
    state.counters["rss_mb"] = residentMegabytes("VmRSS");
    state.counters["peak_rss_mb"] = residentMegabytes("VmHWM");
    const GameManager* gm = GameManager::instance.get();
    const sky::Object* jet = gm && gm->activeJet ? gm->activeJet.get() : nullptr;
    const auto* ac = jet ? jet->getComponent<AeroplaneController>() : nullptr;
    state.counters["altitude_m"] = ac ? ac->Altitude : 0.0;  // still flying at the end
    rs.setBackend(nullptr);
}
[[maybe_unused]] const bool kMemoryRegistered = bench::inFreshProcess() &&
    benchmark::RegisterBenchmark("BM_WindowMemoryAfterTenMinutesFlownInThisProcess", windowMemoryAfterFlight)
        ->Unit(benchmark::kSecond)->Iterations(1);

void BM_WindowMemoryAfterTenMinutesOfFlight(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    std::optional<std::map<std::string, double>> counters;
    for (auto _ : state) {
        counters = bench::freshProcessCounters("BM_WindowMemoryAfterTenMinutesFlownInThisProcess", {});
        if (!counters || !counters->count("rss_mb")) {
            state.SkipWithError("the flight in a new process did not run");
            return;
        }
    }
    for (const char* key : {"rss_mb", "peak_rss_mb", "altitude_m"}) state.counters[key] = counters->count(key) ? counters->at(key) : 0.0;
}
BENCHMARK(BM_WindowMemoryAfterTenMinutesOfFlight)->Unit(benchmark::kSecond)->Iterations(1);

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
