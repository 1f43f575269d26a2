// Rendering costs: a frame of 2,000 meshes plus a full HUD at 1280x720 — the CPU work of collecting
// it (culling, sorting, the 2D layer), and whole frames through the GL backend on whatever GL the
// display offers (Mesa's software rasteriser under xvfb-run).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <chrono>
#include <cstdlib>

#include "app/desktop/gl_backend.h"
#include "app/desktop/window.h"
#include "bench/bench_window.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace {

using namespace sky;

// 2,000 props on a 50 x 40 grid around the camera (about half of them in view), 8 meshes,
// 16 materials; a smoke plume; sky and sun.
void buildScene(World& w) {
    const MeshPtr shapes[] = {meshes::box({2, 3, 2}), meshes::cylinder(1, 3, 10), meshes::cone(1.2f, 3, 10),
                              meshes::sphere(1.2f, 6, 10), meshes::capsule(0.8f, 3, 10), meshes::box({4, 1, 2}),
                              meshes::cylinder(0.5f, 6, 8), meshes::sphere(0.8f, 4, 6, glm::vec4(1), false)};
    std::vector<MaterialPtr> mats;
    for (int i = 0; i < 16; ++i)
        mats.push_back(std::make_shared<Material>("M", glm::vec4(0.3f + 0.04f * i, 0.5f, 0.9f - 0.04f * i, 1)));
    for (int z = 0; z < 40; ++z)
        for (int x = 0; x < 50; ++x) {
            Object& o = w.createObject("Prop");
            o.transform().setPosition({(x - 25) * 8.0f, 1.5f, (z - 20) * 8.0f});
            o.transform().setRotation(math::fromEuler({0, float((x * 37 + z * 11) % 360), 0}));
            o.addComponent<MeshRenderer>(shapes[(x + z) % 8], mats[(x * 3 + z) % 16]);
        }
    auto ground = std::make_shared<Material>("Grass", glm::vec4(0.3f, 0.6f, 0.25f, 1));
    ground->texture = ProceduralTexture::Grass;
    ground->textureScale = {40, 40};
    w.createObject("Ground").addComponent<MeshRenderer>(meshes::plane({500, 500}), ground);
    Object& cam = w.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 12, -30});
    cam.transform().setRotation(math::fromEuler({12, 0, 0}));
    cam.addComponent<Camera>().farClipPlane = 400;
    Object& sun = w.createObject("Sun");
    sun.transform().setRotation(math::fromEuler({50, -30, 0}));
    sun.addComponent<Light>();
    Object& smoke = w.createObject("Smoke");
    smoke.transform().setPosition({0, 2, 10});
    smoke.addComponent<ParticleSystem>(ParticlePreset::Smoke);
}

// A full flight HUD drawn each frame: joystick, throttle, six buttons with icons and labels,
// readouts, an instruction box, coin counter and the minimap frame.
void drawHud(DrawList2D& d, RenderSystem& rs, glm::vec2 s) {
    Font& f = *rs.fonts.regular();
    Font& b = *rs.fonts.bold();
    const glm::vec4 panel(0.08f, 0.1f, 0.14f, 0.65f), white(1), accent(1.0f, 0.62f, 0.1f, 1.0f);
    d.circle({170, 170}, 120, {1, 1, 1, 0.18f});
    d.ring({170, 170}, 120, 4, {1, 1, 1, 0.6f});
    d.circle({200, 190}, 48, {1, 1, 1, 0.8f});
    d.rect({s.x - 130, 80, 60, 360}, panel, 30);
    d.rect({s.x - 124, 86, 48, 180}, accent, 24);
    const char* labels[] = {"ENGINE", "GEAR", "BRAKE", "AIR BRAKE", "MAP", "LIGHTS"};
    for (int i = 0; i < 6; ++i) {
        const glm::vec4 r(s.x - 420 + (i % 3) * 90, 60 + (i / 3) * 100, 80, 80);
        d.rect(r, panel, 16);
        d.rectOutline(r, {1, 1, 1, 0.5f}, 2, 16);
        d.circle({r.x + 40, r.y + 48}, 16, white);
        d.text(f, labels[i], {r.x + 40, r.y + 10}, 13, white, TextAlign::Center);
    }
    d.rect({s.x * 0.5f - 300, s.y - 110, 600, 70}, panel, 14);
    d.text(b, "Take off and fly to the <color> marked airport", {s.x * 0.5f, s.y - 70}, 22, white, TextAlign::Center);
    d.text(f, "Reduce speed before landing", {s.x * 0.5f, s.y - 98}, 18, accent, TextAlign::Center);
    d.rect({20, s.y - 70, 220, 50}, panel, 25);
    d.circle({45, s.y - 45}, 16, accent);
    d.text(b, "12,450", {70, s.y - 54}, 26, white);
    for (int i = 0; i < 3; ++i) {
        d.rect({20, s.y - 260 + i * 50.0f, 200, 40}, panel, 10);
        d.text(f, i == 0 ? "245 KM/H" : i == 1 ? "1250 m" : "3.4 km", {35, s.y - 248 + i * 50.0f}, 20, white);
    }
    d.rect({s.x - 240, s.y - 240, 220, 220}, panel, 110);
    d.ring({s.x - 130, s.y - 130}, 110, 3, white);
    d.rect({s.x - 70, s.y - 60, 44, 44}, panel, 10);
    d.rect({s.x - 62, s.y - 52, 8, 28}, white, 2);
    d.rect({s.x - 46, s.y - 52, 8, 28}, white, 2);
}

void setUp(World& w, RenderSystem& rs) {
    w.input().screenSize = {1280, 720};
    buildScene(w);
    rs.addPainter([&rs](DrawList2D& d, glm::vec2 s) { drawHud(d, rs, s); });
    for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);  // warm the glyph atlas and the smoke
}

// CPU work of one frame's rendering with no GPU: culling, sorting, particles, HUD geometry.
void BM_RenderCollect2000MeshesWithHud(benchmark::State& state) {
    World w;
    auto& rs = w.addSystem(std::make_unique<RenderSystem>(w));
    setUp(w, rs);
    for (auto _ : state) {
        rs.endFrame();
        benchmark::DoNotOptimize(rs.collect());
    }
    state.counters["meshes"] = rs.stats().meshesDrawn;
    state.counters["culled"] = rs.stats().meshesCulled;
    state.counters["ui_triangles"] = rs.stats().uiTriangles;
}
BENCHMARK(BM_RenderCollect2000MeshesWithHud)->Unit(benchmark::kMillisecond);

// Whole frames through the GL backend at 1280x720 (needs a display; run under xvfb-run for the
// software rasteriser). CPU time is this thread's; fps is from wall time with glFinish.
void BM_RenderGlFrame2000MeshesWithHud(benchmark::State& state) {
    auto window = bench::openWindow(state);
    if (!window) return;
    World w;
    auto& rs = w.addSystem(std::make_unique<RenderSystem>(w));
    rs.setBackend(app::GlRenderBackend::create(window->isEs()));
    setUp(w, rs);
    w.input().screenSize = glm::vec2(window->drawableSize());
    int frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        w.frame(1.0f / 60.0f);
        glFinish();
        window->swap();
        ++frames;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["fps"] = frames / secs;
    state.counters["draw_calls"] = rs.stats().drawCalls;
    state.counters["render_cpu_ms"] = rs.stats().collectMs + rs.stats().backendMs;
    rs.setBackend(nullptr);
}
BENCHMARK(BM_RenderGlFrame2000MeshesWithHud)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
