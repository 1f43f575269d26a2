// What the render system hands its backend: culling, enable flags, layers, pass order, materials.
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

using namespace sky;

namespace {

struct Scene {
    World w;
    RenderSystem& rs = w.addSystem(std::make_unique<RenderSystem>(w));
    MeshPtr box = meshes::box();
    MaterialPtr red = std::make_shared<Material>("Red", glm::vec4(1, 0, 0, 1));

    NullRenderBackend& drawn() { return *rs.backendAs<NullRenderBackend>(); }
    Camera& camera(const char* name = "Main Camera", glm::vec3 at = {0, 0, 0}) {
        Object& o = w.createObject(name);
        o.tag = "MainCamera";
        o.transform().setPosition(at);
        return o.addComponent<Camera>();
    }
    MeshRenderer& boxAt(glm::vec3 p, const char* name = "Box") {
        Object& o = w.createObject(name);
        o.transform().setPosition(p);
        return o.addComponent<MeshRenderer>(box, red);
    }
    void frame() { w.frame(1.0f / 60.0f); }
};

}  // namespace

TEST(RenderSystem, DrawsWhatTheCameraSeesAndCullsTheRest) {
    Scene s;
    s.camera();  // at the origin looking along +z
    s.boxAt({0, 0, 10}, "Ahead");
    s.boxAt({0, 0, -10}, "Behind");
    s.boxAt({500, 0, 10}, "FarRight");
    s.boxAt({0, 0, 2000}, "PastFarClip");
    MeshRenderer& edge = s.boxAt({0, 0, 0.5f}, "AroundCamera");  // straddles the near plane: kept
    (void)edge;
    s.frame();
    ASSERT_EQ(s.drawn().passes().size(), 1u);
    EXPECT_EQ(s.drawn().passes()[0].opaque, 2);
    EXPECT_EQ(s.drawn().passes()[0].culled, 3);
    EXPECT_EQ(s.rs.stats().meshesCulled, 3);
    EXPECT_EQ(s.rs.stats().triangles, 24);

    // Moving a culled object into view is noticed (cached bounds follow the transform).
    s.w.find("Behind")->transform().setPosition({1, 0, 8});
    s.frame();
    EXPECT_EQ(s.drawn().passes()[0].opaque, 3);
}

TEST(RenderSystem, ABackendThatKeepsNothingIsHandedNoFrame) {
    Scene s;
    s.camera();
    s.boxAt({0, 0, 10});
    s.drawn().keepRecord = false;
    s.frame();
    EXPECT_EQ(s.drawn().frames(), 0);
    EXPECT_TRUE(s.rs.lastFrame().passes.empty());
    EXPECT_EQ(s.rs.stats().meshesDrawn, 0);
    // What a caller asks for is still collected.
    ASSERT_EQ(s.rs.collect().passes.size(), 1u);
    EXPECT_EQ(s.rs.lastFrame().passes[0].opaque.size(), 1u);
}

TEST(RenderSystem, DisabledRenderersInactiveObjectsAndDisabledCamerasDrawNothing) {
    Scene s;
    Camera& cam = s.camera();
    MeshRenderer& a = s.boxAt({0, 0, 10}, "A");
    MeshRenderer& b = s.boxAt({1, 0, 10}, "B");
    MeshRenderer& c = s.boxAt({-1, 0, 10}, "C");
    a.setEnabled(false);
    b.object().setActive(false);
    c.mesh = nullptr;
    s.frame();
    EXPECT_EQ(s.drawn().passes()[0].opaque, 0);

    a.setEnabled(true);
    b.object().setActive(true);
    s.frame();
    EXPECT_EQ(s.drawn().passes()[0].opaque, 2);

    cam.setEnabled(false);
    s.frame();
    EXPECT_TRUE(s.drawn().passes().empty());
    EXPECT_EQ(s.rs.mainCamera(), nullptr);

    // A destroyed renderer leaves the lists (no dangling pointer on the next frame).
    cam.setEnabled(true);
    s.w.destroy(a.object());
    s.frame();
    s.frame();
    EXPECT_EQ(s.drawn().passes()[0].opaque, 1);
}

TEST(RenderSystem, LayersRenderTexturesAndDepthOrderThePasses) {
    Scene s;
    Camera& main = s.camera("Main", {0, 0, 0});
    main.depth = 0;
    main.cullingMask = ~(1u << 8);  // the map layer is for the map camera only
    Camera& overlay = s.camera("Overlay", {0, 0, 0});
    overlay.object().tag = "Untagged";
    overlay.depth = 5;
    overlay.clearFlags = CameraClear::DepthOnly;
    Camera& map = s.camera("MapCam", {0, 100, 0});
    map.object().tag = "Untagged";
    map.orthographic = true;
    map.orthographicSize = 50;
    map.object().transform().setRotation(math::fromEuler({90, 0, 0}));  // looking straight down
    map.targetTexture = std::make_shared<RenderTexture>("Minimap", 256, 256);
    map.depth = 10;

    MeshRenderer& guide = s.boxAt({0, 0, 10}, "GuideLine");
    guide.object().layer = 8;
    s.boxAt({0, 0, 12}, "Plane");
    // Nothing shows the map's texture yet: its camera is not drawn.
    s.frame();
    ASSERT_EQ(s.drawn().passes().size(), 2u);
    EXPECT_EQ(s.drawn().passes()[0].camera, &main);
    s.rs.addPainter([&map](DrawList2D& d, glm::vec2) { d.image({0, 0, 64, 64}, *map.targetTexture); });
    s.frame();

    const auto& p = s.drawn().passes();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].camera, &map);  // into its texture first, whatever its depth
    EXPECT_EQ(p[0].target, map.targetTexture.get());
    EXPECT_EQ(p[0].opaque, 2);     // the map sees both
    EXPECT_EQ(p[1].camera, &main);
    EXPECT_EQ(p[1].opaque, 1);     // the main camera does not see the map layer
    EXPECT_EQ(p[2].camera, &overlay);
    EXPECT_EQ(s.rs.mainCamera(), &main);
    EXPECT_EQ(s.rs.lastFrame().passes[0].viewport, glm::ivec4(0, 0, 256, 256));

    // A texture camera at a lower rate draws on every other frame; the screen's draw on each.
    map.frameInterval = 2;
    std::vector<std::size_t> passes;
    for (int i = 0; i < 4; ++i) {
        s.frame();
        passes.push_back(s.drawn().passes().size());
        EXPECT_EQ(s.drawn().passes().back().camera, &overlay);
    }
    EXPECT_EQ(std::count(passes.begin(), passes.end(), 3u), 2);
    EXPECT_NE(passes[0], passes[1]);
}

TEST(RenderSystem, MaterialInstancesStayLocalAndTransparentItemsSortBackToFront) {
    Scene s;
    s.camera();
    MeshRenderer& a = s.boxAt({0, 0, 10}, "A");
    MeshRenderer& b = s.boxAt({0, 0, 20}, "B");
    Material& own = a.material();
    own.setFloat("_Metallic", 0.0f);
    own.setFloat("_Glossiness", 0.0f);
    own.color = {0, 0, 0, 1};  // burnt debris
    EXPECT_EQ(s.red->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(&a.material(), &own);  // one instance, made once
    EXPECT_EQ(b.sharedMaterial(), s.red);
    EXPECT_FLOAT_EQ(own.getFloat("_Glossiness"), 0.0f);
    EXPECT_FLOAT_EQ(s.red->getFloat("_Glossiness"), 0.5f);

    own.blend = BlendMode::Transparent;
    b.material().blend = BlendMode::Transparent;
    s.boxAt({0, 0, 15}, "Solid");
    s.frame();
    const auto& pass = s.rs.lastFrame().passes[0];
    ASSERT_EQ(pass.transparent.size(), 2u);
    EXPECT_GT(pass.transparent[0].depth, pass.transparent[1].depth);
    EXPECT_EQ(pass.opaque.size(), 1u);

    LogCapture log;
    own.setTextureOffset("_BumpMap", {1, 1});
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    own.setTextureOffset("_MainTex", {0.5f, 0.25f});
    EXPECT_EQ(own.getTextureOffset("_MainTex"), glm::vec2(0.5f, 0.25f));
}

TEST(RenderSystem, SkyLightAndLinesReachTheBackend) {
    Scene s;
    s.camera();
    Object& sunObj = s.w.createObject("Directional Light");
    sunObj.addComponent<Light>();
    sunObj.transform().setRotation(math::fromEuler({50, -30, 0}));
    Object& lineObj = s.w.createObject("Line");
    LineRenderer& line = lineObj.addComponent<LineRenderer>();
    line.setPositionCount(2);
    line.setPosition(0, {0, 1000, 0});
    line.setPosition(1, {10, 1000, 10});
    {
        LogCapture log;
        line.setPosition(2, {0, 0, 0});
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    s.frame();
    EXPECT_TRUE(s.drawn().lightOn());
    EXPECT_EQ(s.drawn().lines(), 1);
    EXPECT_NEAR(glm::length(s.rs.lastFrame().env.lightDirection), 1.0f, 1e-5f);

    // Night: the sky material changes, the sun object goes dark, ambient follows the sky.
    s.rs.settings.skybox = Material::makeSky(SkyKind::Night);
    sunObj.setActive(false);
    s.frame();
    EXPECT_FALSE(s.drawn().lightOn());
    EXPECT_GT(s.drawn().sky().stars, 0.0f);
    EXPECT_LT(s.rs.lastFrame().env.ambient.r, 0.3f);
}

TEST(Camera, ProjectsLeftHandedAndCastsRaysThroughPixels) {
    Scene s;
    s.w.input().screenSize = {1280, 720};
    Camera& cam = s.camera("Cam", {0, 2, -10});
    const glm::vec3 centre = cam.worldToScreenPoint({0, 2, 0});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(cam.worldToScreenPoint({3, 2, 0}).x, 640.0f);  // +x is to the right
    EXPECT_GT(cam.worldToScreenPoint({0, 5, 0}).y, 360.0f);  // +y is up
    EXPECT_NEAR(cam.aspect(), 1280.0f / 720.0f, 1e-5f);
    cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_NEAR(cam.aspect(), 640.0f / 720.0f, 1e-5f);
    cam.rect = {0, 0, 1, 1};

    const Ray r = cam.screenPointToRay({640, 360});
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-4f);
    EXPECT_NEAR(r.origin.z, -10.0f + cam.nearClipPlane, 1e-3f);
    const Ray up = cam.screenPointToRay({640, 700});
    EXPECT_GT(up.direction.y, 0.0f);

    cam.orthographic = true;
    cam.orthographicSize = 5;
    EXPECT_NEAR(cam.worldToScreenPoint({0, 7, 0}).y, 720.0f, 1e-2f);  // 5 units above centre: top edge
}

TEST(RenderSystem, OpaqueBatchesStayWholeAndComeNearestFirst) {
    Scene s;
    s.camera();
    MaterialPtr blue = std::make_shared<Material>("Blue", glm::vec4(0, 0, 1, 1));
    s.boxAt({0, 0, 40}, "FarRed");
    s.boxAt({3, 0, 10}, "NearRed");  // the red batch's nearest member
    Object& mid = s.w.createObject("MidBlue");
    mid.transform().setPosition({0, 0, 20});
    mid.addComponent<MeshRenderer>(s.box, blue);
    s.boxAt({-3, 0, 30}, "RedAgain");
    s.frame();
    const auto& opaque = s.rs.lastFrame().passes[0].opaque;
    ASSERT_EQ(opaque.size(), 4u);
    // Red (nearest at 10) before blue (20); the three reds in one run, nearest first within it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(opaque[i].material, s.red.get()) << i;
    EXPECT_EQ(opaque[3].material, blue.get());
    EXPECT_LT(opaque[0].depth, opaque[1].depth);
    EXPECT_LT(opaque[1].depth, opaque[2].depth);

    // A renderer given another material joins that batch at once (its cached batch is not kept).
    mid.getComponent<MeshRenderer>()->setSharedMaterial(s.red);
    s.frame();
    const auto& regrouped = s.rs.lastFrame().passes[0].opaque;
    ASSERT_EQ(regrouped.size(), 4u);
    for (std::size_t i = 0; i < regrouped.size(); ++i) {
        EXPECT_EQ(regrouped[i].material, s.red.get()) << i;
        if (i > 0) EXPECT_LT(regrouped[i - 1].depth, regrouped[i].depth) << i;
    }
}

namespace {

// Uploads what it draws the way a GPU backend does: a copy hung on the mesh or target, counted
// when it is freed.
struct UploadingBackend : RenderBackend {
    struct Copy : GpuCopy {
        int* freed;
        explicit Copy(int* f) : freed(f) {}
        ~Copy() override { ++*freed; }
    };
    const std::uint64_t key = GpuCopies::newBackendKey();
    int uploads = 0;
    int freed = 0;
    void upload(const GpuCopies& c) {
        if (c.find(key)) return;
        c.add(key, std::make_unique<Copy>(&freed));
        ++uploads;
    }
    void draw(const RenderFrame& f) override {
        for (const CameraPass& p : f.passes) {
            if (p.target) upload(p.target->gpu());
            for (const DrawItem& d : p.opaque) upload(d.mesh->gpu());
        }
    }
};

}  // namespace

TEST(RenderSystem, GpuCopiesGoWithTheMeshOrTargetTheyCopy) {
    Scene s;
    auto owned = std::make_unique<UploadingBackend>();
    UploadingBackend& gpu = *owned;
    s.rs.setBackend(std::move(owned));
    s.camera();
    Object& mapCam = s.w.createObject("MapCam");
    auto& texture = mapCam.addComponent<Camera>().targetTexture;
    texture = std::make_shared<RenderTexture>("Map", 64, 64);
    s.rs.addPainter([shown = std::weak_ptr<RenderTexture>(texture)](DrawList2D& d, glm::vec2) {
        if (const auto t = shown.lock()) d.image({0, 0, 64, 64}, *t);
    });
    Object& box = s.w.createObject("OwnBox");
    box.transform().setPosition({0, 0, 10});
    box.addComponent<MeshRenderer>(meshes::box(), s.red);  // the only holder of its mesh
    s.frame();
    s.frame();
    EXPECT_EQ(gpu.uploads, 2);  // once each, not once a frame
    EXPECT_EQ(gpu.freed, 0);

    s.w.destroy(box);
    s.w.destroy(mapCam);
    s.frame();
    EXPECT_EQ(gpu.freed, 2);  // that frame, not some frames later
}

// The graphics level: the player's choice over the runner's Auto pick; at High the frame carries the
// sun's box around the main camera's view (what stands ahead of the camera falls inside it) and the
// day's fair-weather clouds; at Low, neither.
TEST(RenderSystem, HighQualityBringsTheSunsShadowBoxAndClouds) {
    Scene s;
    s.camera("Main Camera", {0, 2, 0});
    s.boxAt({0, 1, 20});
    s.w.createObject("Sun").addComponent<Light>().transform().setRotation(math::fromEuler({50, -30, 0}));
    s.rs.settings.skybox = Material::makeSky(SkyKind::Day);

    const struct {
        GraphicsQuality chosen, autoPick, drawn;
    } levels[] = {
        {GraphicsQuality::Auto, GraphicsQuality::Low, GraphicsQuality::Low},
        {GraphicsQuality::Auto, GraphicsQuality::High, GraphicsQuality::High},
        {GraphicsQuality::Low, GraphicsQuality::High, GraphicsQuality::Low},
        {GraphicsQuality::High, GraphicsQuality::Low, GraphicsQuality::High},
    };
    for (const auto& l : levels) {
        s.rs.quality = l.chosen;
        s.rs.autoQuality = l.autoPick;
        s.frame();
        const RenderFrame& f = s.rs.lastFrame();
        EXPECT_EQ(f.quality, l.drawn);
        const bool high = l.drawn == GraphicsQuality::High;
        EXPECT_EQ(f.shadow.on, high);
        EXPECT_EQ(f.env.sky.clouds > 0.0f, high) << "the plain day sky at Low";
        if (!high) continue;
        ASSERT_EQ(f.shadow.receivers, 0);
        EXPECT_EQ(f.shadow.casters.size(), 1u) << "the box ahead";
        const glm::vec4 p = f.shadow.viewProj * glm::vec4(0, 0, 20, 1);
        EXPECT_LT(std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}), 1.0f) << "the ground ahead is in the box";
    }
}
