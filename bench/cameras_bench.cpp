// Camera and airport costs: building the airport (every scene load does it) and one framing
// camera's after-frame work.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/airport/airport.h"
#include "content/cameras/camera_rigs.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "game/cameras/CameraMultiTarget.h"

namespace {

// Build the whole airport with its colliders into a physics world, then tear it down.
void BM_BuildAirport(benchmark::State& state) {
    sky::World w;
    sky::enablePhysics(w);
    for (auto _ : state) {
        sky::Object& a = content::buildAirport(w);
        w.destroy(a);
        w.frame(0.0f);
    }
}
BENCHMARK(BM_BuildAirport)->Unit(benchmark::kMillisecond);

// One frame of the orbit rig following a plane (no physics step, null renderer).
void BM_OrbitCamFrame(benchmark::State& state) {
    sky::World w;
    w.addSystem(std::make_unique<sky::RenderSystem>(w));
    w.time().fixedDeltaTime = 1.0f;  // no physics step inside the timed frames
    sky::Object& plane = w.createObject("Plane");
    sky::Object& rig = content::buildOrbitCamRig(w);
    rig.setActive(true);
    rig.child(0)->getComponent<CameraMultiTarget>()->Targets[0] = plane;
    float z = 0.0f;
    for (auto _ : state) {
        plane.transform().setPosition({0.0f, 100.0f, z += 1.0f});
        w.frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_OrbitCamFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
