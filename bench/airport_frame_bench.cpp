// The airport as a player sees it at the start of a free flight: the real game scene (runway,
// buildings, hills, sea, the plane and its HUD) drawn through the GL backend at 1280x720. Run it
// under xvfb-run for Mesa's software rasteriser; fps is from wall time with glFinish.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <fmt/format.h>

#include "app/desktop/gl_backend.h"
#include "app/desktop/window.h"
#include "app/game_app.h"
#include "engine/render/render_system.h"

namespace {

void BM_RenderAirportFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    std::string error;
    app::WindowOptions wo;
    wo.vsync = false;
    auto window = app::Window::open(wo, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / fmt::format("skyport-airport-bench-{}", ::getpid());
    app::Options options;
    options.dataDir = dir;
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
    for (int i = 0; i < 60; ++i) world->frame(1.0f / 60.0f);  // the cameras settle, the atlas warms
    int frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world->frame(1.0f / 60.0f);
        glFinish();
        window->swap();
        ++frames;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["fps"] = frames / secs;
    state.counters["draw_calls"] = rs->stats().drawCalls;
    rs->setBackend(nullptr);
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RenderAirportFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
