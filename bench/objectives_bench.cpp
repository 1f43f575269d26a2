// Path followers: 50 AI planes flying one path, a physics step at a time — the followers alone,
// and the landing-copy models with their kinematic bodies and colliders in a physics world.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/objectives/objective_templates.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/objectives/PathFollower.h"
#include "platform/path/spline.h"

namespace {

constexpr int kFollowers = 50;
constexpr float kStep = 0.02f;

sky::Spline& circuit(sky::World& w) {
    const glm::vec3 points[] = {{0, 100, 0}, {800, 120, 400}, {1200, 150, 1600}, {400, 130, 2400}, {-600, 110, 1500}};
    return *content::buildPath(w, nullptr, "Circuit", points, true).getComponent<sky::Spline>();
}

void fly(benchmark::State& state, sky::World& w, sky::Object& (*make)(sky::World&)) {
    w.time().fixedDeltaTime = kStep;
    sky::Spline& path = circuit(w);
    for (int i = 0; i < kFollowers; ++i) {
        auto* f = make(w).getComponent<PathFollower>();
        f->pathSource = &path;
        f->speed = 30.0f + static_cast<float>(i);
    }
    w.frame(kStep);
    for (auto _ : state) w.frame(kStep);  // one physics step per frame
}

sky::Object& bare(sky::World& w) {
    sky::Object& o = w.createObject("Follower");
    o.addComponent<PathFollower>();
    return o;
}

sky::Object& landingCopy(sky::World& w) { return w.instantiate(content::landingCopyTemplate(3)); }

void BM_FiftyPathFollowersStep(benchmark::State& state) {
    sky::World w;
    fly(state, w, bare);
}
BENCHMARK(BM_FiftyPathFollowersStep)->Unit(benchmark::kMicrosecond);

void BM_FiftyAiPlanesOnAPathStep(benchmark::State& state) {
    sky::World w;
    sky::enablePhysics(w);
    fly(state, w, landingCopy);
}
BENCHMARK(BM_FiftyAiPlanesOnAPathStep)->Unit(benchmark::kMicrosecond);

}  // namespace
