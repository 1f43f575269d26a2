// The GL renderer end to end: a small scene drawn in a real window under a virtual X display with
// Mesa's software rasteriser, written to PNG by the screenshot path, then checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/desktop/desktop.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/scratch_dir.h"

using namespace sky;

namespace {

constexpr int kW = 640, kH = 360;
const char* kChildFlag = "SKYPORT_RENDER_CHILD";

struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;  // RGB, top row first
    glm::ivec3 at(int x, int y) const {  // y from the top
        const std::size_t i = (std::size_t(y) * w + x) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

Picture loadPng(const std::filesystem::path& p) {
    Picture img;
    int n = 0;
    unsigned char* data = stbi_load(p.string().c_str(), &img.w, &img.h, &n, 3);
    if (data) {
        img.px.assign(data, data + std::size_t(img.w) * img.h * 3);
        stbi_image_free(data);
    }
    return img;
}

std::string findOnPath(const char* exe) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = all.find(':', start);
        const std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::filesystem::path cand = std::filesystem::path(dir.empty() ? "." : dir) / exe;
        if (::access(cand.c_str(), X_OK) == 0) return cand.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

// Runs this test binary again under xvfb-run with only `filter`; returns (exit status, output).
std::pair<int, std::string> runUnderXvfb(const std::string& xvfb, const std::string& filter) {
    // Mesa's driver keeps allocations past its unloading, where the leak checker cannot even name
    // the module; leak checking stays on for everything else (the parent and the headless tests).
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string cmd = "'" + xvfb + "' -a -s '-screen 0 1280x720x24' env LIBGL_ALWAYS_SOFTWARE=1 " + kChildFlag +
                            "=1 ASAN_OPTIONS=detect_leaks=0 '" + self +
                            "' --gtest_filter='" + filter + "' 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return {-1, "cannot start " + xvfb};
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Outside Xvfb a GL test runs again under it, alone, and reports that run's outcome.
enum class GlRun { Here, Reported, NoXvfb };
GlRun runHereOrUnderXvfb() {
    if (std::getenv(kChildFlag)) return GlRun::Here;
    const std::string xvfb = findOnPath("xvfb-run");
    if (xvfb.empty()) return GlRun::NoXvfb;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto [status, out] = runUnderXvfb(xvfb, std::string(info->test_suite_name()) + "." + info->name());
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;  // ran, not skipped
    return GlRun::Reported;
}

// The test scene: day sky, grass, a red box ahead, a text line, an explosion to the left.
// The mesh with one corner's normal nudged by a hair: no longer flat-shaded, so the backend lights
// it per pixel instead of per corner.
MeshPtr notFlat(const MeshPtr& m) {
    std::vector<Vertex> v(m->vertices().begin(), m->vertices().end());
    v[0].normal = glm::normalize(v[0].normal + glm::vec3(1e-4f, 0.0f, 0.0f));
    return Mesh::make(m->name(), std::move(v), std::vector<std::uint32_t>(m->indices().begin(), m->indices().end()));
}

void buildScene(World& w, bool particles, bool perPixel = false) {
    const auto shape = [&](MeshPtr m) { return perPixel ? notFlat(m) : m; };
    Object& cam = w.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 2, -8});
    cam.transform().setRotation(math::fromEuler({8, 0, 0}));
    cam.addComponent<Camera>().farClipPlane = 500;

    Object& sun = w.createObject("Sun");
    sun.transform().setRotation(math::fromEuler({50, 30, 0}));
    sun.addComponent<Light>();

    auto grass = std::make_shared<Material>("Grass", glm::vec4(0.25f, 0.6f, 0.2f, 1));
    grass->texture = ProceduralTexture::Grass;
    grass->textureScale = {20, 20};
    w.createObject("Ground").addComponent<MeshRenderer>(shape(meshes::plane({400, 400}, 4)), grass);

    Object& box = w.createObject("RedBox");
    box.transform().setPosition({0, 1.2f, 0});
    box.transform().setRotation(math::fromEuler({0, 20, 0}));
    box.addComponent<MeshRenderer>(shape(meshes::box({2, 2, 2})), std::make_shared<Material>("Red", glm::vec4(0.9f, 0.05f, 0.05f, 1)));

    if (particles) {
        Object& fx = w.createObject("Explosion");
        fx.transform().setPosition({-4.5f, 2.5f, 0});
        auto& ps = fx.addComponent<ParticleSystem>(ParticlePreset::Explosion);
        ps.startSpeed = {0.5f, 1.5f};  // keep it within its corner of the picture
        ps.drag = 3.0f;
    }

    auto* rs = w.system<RenderSystem>();
    rs->settings.skybox = Material::makeSky(SkyKind::Day);
    rs->settings.skybox->sky.clouds = 0.0f;  // a plain gradient to test against
    rs->settings.skybox->sky.fairClouds = 0.0f;

    // The HUD: a text line across the top, a pause button in the top-right corner.
    Object& canvas = w.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Object& title = w.createObject("Title", &canvas);
    title.addComponent<RectTransform>().place({0.5f, 1.0f}, {800, 80}, {0, -80});
    Text& t = title.addComponent<Text>("SKYPORT <color=#FFD000>123</color>");
    t.fontSize = 80;
    t.alignment = TextAnchor::MiddleCenter;
    Object& pause = w.createObject("Pause", &canvas);
    pause.addComponent<RectTransform>().place({1.0f, 1.0f}, {100, 100}, {-70, -70});
    sky::Image& panel = pause.addComponent<sky::Image>();
    panel.sprite = "panel";
    panel.color = {0.1f, 0.15f, 0.6f, 1.0f};
    Object& icon = w.createObject("Icon", &pause);
    icon.addComponent<RectTransform>().stretch(20);
    icon.addComponent<sky::Image>().sprite = "icon/pause";
}

// Two labels: one right of the box in plain view, one small behind the box, where the depth test hides it.
void addLabels(World& w) {
    Object& front = w.createObject("FrontLabel");
    front.transform().setPosition({3.2f, 1.5f, -1.0f});
    TextMesh& a = front.addComponent<TextMesh>();
    a.text = "HELLO";
    a.fontSize = 0.8f;
    Object& hidden = w.createObject("HiddenLabel");
    hidden.transform().setPosition({0.0f, 1.2f, 2.5f});
    TextMesh& b = hidden.addComponent<TextMesh>();
    b.text = "XX";
    b.fontSize = 0.3f;
    b.color = {1.0f, 1.0f, 0.0f, 1.0f};
}

Picture render(const std::filesystem::path& dir, const char* name, bool particles, bool es = false, bool labels = false,
               bool perPixel = false) {
    World w;
    w.addSystem(std::make_unique<UiSystem>(w));
    w.addSystem(std::make_unique<RenderSystem>(w));
    buildScene(w, particles, perPixel);
    if (labels) addLabels(w);
    app::DesktopOptions o;
    o.window.width = kW;
    o.window.height = kH;
    o.window.vsync = false;
    o.window.es = es;
    o.screenshot = (dir / name).string();
    o.screenshotAt = 0.3f;
    o.audio = false;
    EXPECT_EQ(app::runDesktop(w, o), 0);
    return loadPng(dir / name);
}

}  // namespace

TEST(RenderGl, SceneDrawsSkyGroundRedBoxTextAndParticles) {
    const GlRun run = runHereOrUnderXvfb();
    if (run == GlRun::NoXvfb) GTEST_SKIP() << "xvfb-run is not installed (scripts/bootstrap installs it)";
    if (run == GlRun::Reported) return;
    skytest::ScratchDir dir;

    const Picture img = render(dir.path(), "scene.png", true);
    ASSERT_EQ(img.w, kW);
    ASSERT_EQ(img.h, kH);
    if (const char* keep = std::getenv("SKYPORT_RENDER_KEEP")) std::filesystem::copy_file(dir / "scene.png", keep, std::filesystem::copy_options::overwrite_existing);

    const glm::ivec3 sky = img.at(kW / 2, 4);
    EXPECT_GT(sky.b, 150) << "sky at the top";
    EXPECT_GT(sky.b, sky.r + 40);
    const glm::ivec3 ground = img.at(kW / 2, kH - 4);
    EXPECT_GT(ground.g, ground.r + 20) << "grass at the bottom";
    EXPECT_GT(ground.g, ground.b + 20);
    const glm::ivec3 box = img.at(kW / 2, kH / 2 + 20);
    EXPECT_GT(box.r, 120) << "red box in the middle";
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);

    // Text: near-white pixels inside the text line's box, none in the sky just beside it.
    int white = 0, whiteBeside = 0;
    for (int y = 20; y < 62; ++y)
        for (int x = kW / 2 - 150; x < kW / 2 + 150; ++x) {
            const glm::ivec3 c = img.at(x, y);
            if (c.r > 235 && c.g > 235 && c.b > 235) ++white;
        }
    for (int y = 20; y < 62; ++y)
        for (int x = 0; x < 60; ++x) {
            const glm::ivec3 c = img.at(x, y);
            if (c.r > 235 && c.g > 235 && c.b > 235) ++whiteBeside;
        }
    EXPECT_GT(white, 300) << "text line";
    EXPECT_EQ(whiteBeside, 0);
    int yellow = 0;
    for (int y = 20; y < 62; ++y)
        for (int x = kW / 2; x < kW / 2 + 150; ++x) {
            const glm::ivec3 c = img.at(x, y);
            if (c.r > 220 && c.g > 180 && c.b < 60) ++yellow;
        }
    EXPECT_GT(yellow, 100) << "the rich-text colour run";

    // The pause button: a blue rounded panel with two white bars; its corner is rounded off.
    const glm::ivec3 panel = img.at(kW - 35 - 14, 35);
    EXPECT_LT(panel.r, 60);
    EXPECT_GT(panel.b, 120);
    const glm::ivec3 bar = img.at(kW - 35 - 6, 35);
    EXPECT_GT(bar.r + bar.g + bar.b, 700) << "pause icon";
    const glm::ivec3 corner = img.at(kW - 60 + 1, 11);
    EXPECT_GT(corner.b, corner.r + 40) << "rounded corner shows the sky";
    EXPECT_GT(corner.r, 60);

    // Particles: the same scene without the effect differs around the explosion, and only there.
    const Picture plain = render(dir.path(), "plain.png", false);
    ASSERT_EQ(plain.w, kW);
    int changedLeft = 0, changedRight = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::ivec3 d = glm::abs(img.at(x, y) - plain.at(x, y));
            if (d.r + d.g + d.b > 30) ++(x < kW / 2 - 40 ? changedLeft : changedRight);
        }
    EXPECT_GT(changedLeft, 500) << "the explosion shows";
    EXPECT_LT(changedRight, 50) << "nothing else changed";
}

// The phone path: the same frame through an OpenGL ES 3.0 context (Mesa offers one on the
// software rasteriser) matches the desktop GL frame.
TEST(RenderGl, EsContextDrawsTheSameFrameAsDesktopGl) {
    const GlRun run = runHereOrUnderXvfb();
    if (run == GlRun::NoXvfb) GTEST_SKIP() << "xvfb-run is not installed (scripts/bootstrap installs it)";
    if (run == GlRun::Reported) return;
    skytest::ScratchDir dir;
    const Picture desktop = render(dir.path(), "desktop.png", false);
    const Picture es = render(dir.path(), "es.png", false, true);
    ASSERT_EQ(desktop.w, kW);
    ASSERT_EQ(es.w, kW);
    ASSERT_EQ(es.h, kH);
    int differ = 0;
    long total = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::ivec3 d = glm::abs(desktop.at(x, y) - es.at(x, y));
            total += d.r + d.g + d.b;
            if (d.r + d.g + d.b > 24) ++differ;
        }
    EXPECT_LT(differ, kW * kH / 200) << "pixels that differ clearly (of " << kW * kH << ")";
    EXPECT_LT(double(total) / (kW * kH), 2.0) << "mean difference per pixel";
    // Both drew the scene, not a blank window.
    const glm::ivec3 box = es.at(kW / 2, kH / 2 + 20);
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 60);
}

// Flat-shaded meshes are lit per corner: the ground and the box look as they do lit per pixel.
TEST(RenderGl, FlatMeshesLitPerCornerMatchPerPixelLight) {
    const GlRun run = runHereOrUnderXvfb();
    if (run == GlRun::NoXvfb) GTEST_SKIP() << "xvfb-run is not installed (scripts/bootstrap installs it)";
    if (run == GlRun::Reported) return;
    skytest::ScratchDir dir;
    const Picture corner = render(dir.path(), "corner.png", false);
    const Picture pixel = render(dir.path(), "pixel.png", false, false, false, true);
    ASSERT_EQ(corner.w, kW);
    ASSERT_EQ(pixel.w, kW);
    int worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::ivec3 d = glm::abs(corner.at(x, y) - pixel.at(x, y));
            worst = std::max({worst, d.r, d.g, d.b});
        }
    EXPECT_LE(worst, 3) << "largest channel difference";
    const glm::ivec3 box = corner.at(kW / 2, kH / 2 + 20);
    EXPECT_GT(box.r, 120);
}

// World text: drawn where it stands in plain view, hidden by the depth test behind a box.
TEST(RenderGl, WorldTextShowsInViewAndHidesBehindTheBox) {
    const GlRun run = runHereOrUnderXvfb();
    if (run == GlRun::NoXvfb) GTEST_SKIP() << "xvfb-run is not installed (scripts/bootstrap installs it)";
    if (run == GlRun::Reported) return;
    skytest::ScratchDir dir;
    const Picture plain = render(dir.path(), "plain.png", false);
    const Picture labelled = render(dir.path(), "labels.png", false, false, true);
    ASSERT_EQ(plain.w, kW);
    ASSERT_EQ(labelled.w, kW);
    int right = 0, elsewhere = 0, light = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::ivec3 d = glm::abs(labelled.at(x, y) - plain.at(x, y));
            if (d.r + d.g + d.b <= 30) continue;
            if (x > kW / 2 + 60) {
                ++right;
                const glm::ivec3 c = labelled.at(x, y);
                if (c.r > 220 && c.g > 220 && c.b > 220) ++light;
            } else {
                ++elsewhere;
            }
        }
    EXPECT_GT(right, 300) << "the label in view";
    EXPECT_GT(light, 100) << "in its white letters";
    EXPECT_EQ(elsewhere, 0) << "the label behind the box stays hidden";
}

// The sun's shadow at High: the grass darkens under a wing-sized slab standing over it where the
// sunlight, traced from the slab down, meets the ground, and nowhere at Low.
TEST(RenderGl, GroundDarkensUnderAPlaneAtHighQualityOnly) {
    const GlRun run = runHereOrUnderXvfb();
    if (run == GlRun::NoXvfb) GTEST_SKIP() << "xvfb-run is not installed (scripts/bootstrap installs it)";
    if (run == GlRun::Reported) return;
    skytest::ScratchDir dir;
    const auto shoot = [&](const char* name, GraphicsQuality q, glm::vec2& shadowAt, glm::vec2& litAt) {
        World w;
        w.addSystem(std::make_unique<RenderSystem>(w));
        Object& cam = w.createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0, 6, -14});
        cam.transform().setRotation(math::fromEuler({25, 0, 0}));
        Camera& lens = cam.addComponent<Camera>();
        lens.farClipPlane = 500;
        Object& sun = w.createObject("Sun");
        sun.transform().setRotation(math::fromEuler({50, 30, 0}));
        sun.addComponent<Light>();
        auto grass = std::make_shared<Material>("Grass", glm::vec4(0.3f, 0.6f, 0.25f, 1));
        w.createObject("Ground").addComponent<MeshRenderer>(meshes::plane({400, 400}, 4), grass);
        Object& wing = w.createObject("Wing");
        const glm::vec3 at{0.0f, 2.0f, 0.0f};
        wing.transform().setPosition(at);
        wing.addComponent<MeshRenderer>(meshes::box({8, 0.3f, 2}), std::make_shared<Material>("White", glm::vec4(1)));
        auto* rs = w.system<RenderSystem>();
        rs->settings.skybox = Material::makeSky(SkyKind::Day);
        rs->quality = q;
        const glm::vec3 d = sun.transform().forward();
        const glm::vec3 ground = at + d * (at.y / -d.y);
        const glm::vec3 s = lens.worldToScreenPoint(ground);
        const glm::vec3 l = lens.worldToScreenPoint(ground + glm::vec3(0, 0, -6));  // nearer, clear of the slab's shadow
        shadowAt = {s.x / 1280.0f * kW, kH - s.y / 720.0f * kH};
        litAt = {l.x / 1280.0f * kW, kH - l.y / 720.0f * kH};
        app::DesktopOptions o;
        o.window.width = kW;
        o.window.height = kH;
        o.window.vsync = false;
        o.screenshot = (dir / name).string();
        o.screenshotAt = 0.1f;
        o.audio = false;
        EXPECT_EQ(app::runDesktop(w, o), 0);
        return loadPng(dir / name);
    };
    glm::vec2 shadowAt, litAt;
    const Picture high = shoot("high.png", GraphicsQuality::Auto, shadowAt, litAt);  // a screenshot's Auto is High
    const Picture low = shoot("low.png", GraphicsQuality::Low, shadowAt, litAt);
    ASSERT_EQ(high.w, kW);
    ASSERT_EQ(low.w, kW);
    const auto sum = [](glm::ivec3 c) { return c.r + c.g + c.b; };
    const glm::ivec3 shaded = high.at(int(shadowAt.x), int(shadowAt.y)), lit = high.at(int(litAt.x), int(litAt.y));
    EXPECT_LT(sum(shaded), sum(lit) * 3 / 4) << "the ground under the wing is in its shadow";
    EXPECT_GT(shaded.g, shaded.r) << "still grass, only darker";
    const glm::ivec3 flat = low.at(int(shadowAt.x), int(shadowAt.y)), flatLit = low.at(int(litAt.x), int(litAt.y));
    EXPECT_LT(std::abs(sum(flat) - sum(flatLit)), 12) << "no shadow at Low";
}
