// How the headless frame grows with the scene: the free flight with 10, 50 and 200 AI planes
// flying their own looping paths (the racers' models, made ready as a race makes them) and 50
// mission markers turning toward the plane. One world holds all 200 planes; a count is flown by
// switching the rest off, and the three counts are timed in turns so all see the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

#include "bench/game_world.h"
#include "bench/settings.h"
#include "content/meshes/shared_mesh.h"
#include "engine/audio/audio_source.h"
#include "engine/animation/animator.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LookAtPlayer.h"
#include "game/gameplay/QuickLevelRules.h"
#include "game/objectives/PathFollower.h"
#include "platform/path/spline.h"

namespace {

constexpr std::array<int, 3> kPlaneCounts{10, 50, 200};
constexpr int kMarkers = 50;
constexpr int kFramesPerTurn = 600;  // 10 s of game time per count and round

// Plane i's loop: a ring round the airport of its own radius and height, so no two ever meet.
std::vector<glm::vec3> loop(int i) {
    const float radius = 800.0f + 15.0f * static_cast<float>(i % 40), height = 150.0f + 25.0f * static_cast<float>(i / 40);
    std::vector<glm::vec3> pts;
    for (int k = 0; k < 12; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 12.0f + static_cast<float>(i);
        pts.push_back({radius * std::cos(a), height, radius * std::sin(a)});
    }
    return pts;
}

sky::Object& addPlane(sky::World& w, GameManager& gm, int i) {
    sky::Object& route = w.createObject(fmt::format("ScalingPath{}", i));
    auto& spline = route.addComponent<sky::Spline>();
    spline.closedLoop = true;
    spline.setControls(loop(i));
    const int model = quick::kFirstRacerModel + i % (quick::kLastRacerModel - quick::kFirstRacerModel + 1);
    const glm::vec3 at = spline.curve().pointAtDistance(0.0f, sky::PathEnd::Loop);
    sky::Object& plane = w.instantiate(gm.planesDummy[model], at, glm::quat(1, 0, 0, 0));
    gm.ReadyAiPlane(plane, spline, 45.0f);
    if (auto* f = plane.getComponent<PathFollower>()) f->endBehaviour = sky::PathEnd::Loop;
    if (auto* hum = plane.getComponent<sky::AudioSource>(); hum && hum->clip) hum->play();
    if (auto* anim = plane.getComponent<sky::Animator>()) {
        anim->setEnabled(true);
        anim->setLayerWeight(1, 1.0f);
    }
    return plane;
}

// A marker as the story's are: a beacon, a sign and a label over it, turning to the plane.
void addMarker(sky::World& w, int i) {
    sky::Object& marker = w.createObject(fmt::format("ScalingMarker{}", i));
    marker.transform().setPosition({-600.0f + 120.0f * static_cast<float>(i % 10), 0.0f, -400.0f + 160.0f * static_cast<float>(i / 10)});
    auto mat = std::make_shared<sky::Material>("ScalingMarker", glm::vec4(1.0f, 0.8f, 0.2f, 1.0f));
    sky::Object& beacon = w.createObject("Beacon", &marker);
    beacon.transform().setLocalPosition({0, 3, 0});
    beacon.addComponent<sky::MeshRenderer>(content::sharedMesh(&sky::meshes::cylinder, 0.6f, 6.0f, 12, glm::vec4(1.0f), false), mat);
    sky::Object& sign = w.createObject("Sign", &marker);
    sign.transform().setLocalPosition({0, 7, 0});
    sign.addComponent<sky::MeshRenderer>(content::sharedMesh(&sky::meshes::box, glm::vec3(3.0f, 1.2f, 0.2f), glm::vec4(1.0f)), mat);
    sky::Object& label = w.createObject("Label", &marker);
    label.transform().setLocalPosition({0, 9, 0});
    auto& text = label.addComponent<sky::TextMesh>();
    auto& look = marker.addComponent<LookAtPlayer>();
    look.text = text;
    look.task = "Scaling";
    look.levelNum = i % 10;
}

void BM_SceneScaling(benchmark::State& state) {
    bench::GameWorld g("scaling");
    sky::World& w = *g.world;
    GameManager* gm = bench::flyCircles(w, 0) ? GameManager::instance.get() : nullptr;
    if (!gm || gm->planesDummy.size() <= static_cast<std::size_t>(quick::kLastRacerModel)) {
        state.SkipWithError("the free flight did not start");
        return;
    }
    std::vector<sky::Object*> planes;
    for (int i = 0; i < kPlaneCounts.back(); ++i) planes.push_back(&addPlane(w, *gm, i));
    for (int i = 0; i < kMarkers; ++i) addMarker(w, i);
    const int frames = bench::smokeRun() ? 2 : kFramesPerTurn;
    std::array<double, kPlaneCounts.size()> seconds{};
    long long turns = 0;
    for (auto _ : state) {
        for (std::size_t c = 0; c < kPlaneCounts.size(); ++c) {
            for (int i = 0; i < static_cast<int>(planes.size()); ++i) planes[i]->setActive(i < kPlaneCounts[c]);
            for (int i = 0; i < 30; ++i) w.frame(bench::kFrame);  // the switch settles, untimed
            const double t0 = bench::threadSeconds();
            for (int i = 0; i < frames; ++i) w.frame(bench::kFrame);
            seconds[c] += bench::threadSeconds() - t0;
        }
        ++turns;
    }
    std::array<double, kPlaneCounts.size()> ms{};
    for (std::size_t c = 0; c < ms.size(); ++c) {
        ms[c] = seconds[c] * 1e3 / static_cast<double>(turns * frames);
        state.counters[fmt::format("frame_ms_{}", kPlaneCounts[c])] = ms[c];
    }
    // The cost of one more plane (with its path), below 50 planes and above: linear growth keeps
    // the two alike; the figure is the second over the first.
    const double below = (ms[1] - ms[0]) / (kPlaneCounts[1] - kPlaneCounts[0]);
    const double above = (ms[2] - ms[1]) / (kPlaneCounts[2] - kPlaneCounts[1]);
    state.counters["us_per_plane"] = (ms[2] - ms[0]) / (kPlaneCounts[2] - kPlaneCounts[0]) * 1e3;
    state.counters["growth"] = below > 0.0 ? above / below : 0.0;
    state.counters["planes_flying"] = static_cast<double>(std::count_if(planes.begin(), planes.end(), [](const sky::Object* p) {
        const auto* f = p->getComponent<PathFollower>();
        return f && f->speed > 0.0f && p->transform().position().y > 100.0f;
    }));
    if (gm->jetDestroyed) state.SkipWithError("the plane crashed while it was measured");
}
BENCHMARK(BM_SceneScaling)->Unit(benchmark::kMillisecond)->Iterations(1)->Apply([](benchmark::internal::Benchmark* b) {
    if (!bench::smokeRun()) b->Repetitions(5)->ReportAggregatesOnly(true);
});

}  // namespace
