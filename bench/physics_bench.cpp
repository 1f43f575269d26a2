// Physics cost: one fixed step of a busy airport-sized world (200 dynamic bodies kept awake, ten
// vehicles on 30 wheels, 2,000 static colliders), and 1,000 ray casts against the same world.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wheel_collider.h"

namespace {

using namespace sky;

constexpr int kStatic = 2000;
constexpr int kDynamic = 200;
constexpr int kVehicles = 10;  // three wheels each

struct Scene {
    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<RigidBody*> bodies;

    Scene() {
        physics = &enablePhysics(world);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        Object& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>(glm::vec3(2000, 1, 2000));
        // Buildings and posts on a 45 × 45 grid, 6 units apart (one cell left free for the vehicles).
        int placed = 1;
        for (int i = 0; placed < kStatic; ++i) {
            const int gx = i % 45, gz = i / 45;
            if (gx < 10 && gz < 10) continue;
            Object& o = world.createObject("Static");
            o.transform().setPosition({static_cast<float>(gx) * 6.0f - 135.0f, 1.5f, static_cast<float>(gz) * 6.0f - 135.0f});
            o.addComponent<BoxCollider>(glm::vec3(1.5f + unit(rng), 3.0f, 1.5f + unit(rng)));
            ++placed;
        }
        // Crates and balls dropped between the buildings.
        for (int i = 0; i < kDynamic; ++i) {
            Object& o = world.createObject("Dynamic");
            const float x = std::floor(unit(rng) * 40.0f) * 6.0f - 132.0f, z = std::floor(unit(rng) * 40.0f) * 6.0f - 132.0f;
            o.transform().setPosition({x, 0.6f + unit(rng) * 4.0f, z});
            if (i % 2) o.addComponent<SphereCollider>(0.5f);
            else o.addComponent<BoxCollider>(glm::vec3(1.0f));
            auto& rb = o.addComponent<RigidBody>();
            rb.mass = 5.0f + unit(rng) * 20.0f;
            bodies.push_back(&rb);
        }
        // Tricycle vehicles circling in the free corner.
        for (int v = 0; v < kVehicles; ++v) {
            Object& car = world.createObject("Vehicle");
            car.transform().setPosition({-120.0f + static_cast<float>(v % 5) * 10.0f, 1.2f, -120.0f + static_cast<float>(v / 5) * 20.0f});
            car.addComponent<BoxCollider>(glm::vec3(1.5f, 1.0f, 4.0f));
            car.addComponent<RigidBody>().mass = 800.0f;
            const glm::vec3 tops[] = {{0, -0.5f, 1.6f}, {-1, -0.5f, -1}, {1, -0.5f, -1}};
            for (int w = 0; w < 3; ++w) {
                Object& wo = world.createObject("Wheel", &car);
                wo.transform().setLocalPosition(tops[w]);
                auto& wheel = wo.addComponent<WheelCollider>();
                wheel.radius = 0.35f;
                wheel.motorTorque = 300.0f;
                wheel.steerAngle = w == 0 ? 20.0f : 0.0f;
            }
        }
        for (int i = 0; i < 100; ++i) world.frame(0.02f);  // settle
    }

    // Keeps the crates and balls hopping so the step never gets cheaper by letting them sleep.
    void agitate(long long step) {
        if (step % 25 != 0) return;
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if ((static_cast<long long>(i) + step / 25) % 2 == 0) bodies[i]->addForce({0, 3.0f, 0}, ForceMode::VelocityChange);
    }
};

Scene& scene() {
    static std::unique_ptr<Scene> s = std::make_unique<Scene>();
    return *s;
}

void BM_PhysicsStep(benchmark::State& state) {
    Scene& s = scene();
    long long step = 0;
    for (auto _ : state) {
        s.agitate(step++);
        s.world.frame(0.02f);  // exactly one fixed step
    }
    state.counters["bodies"] = static_cast<double>(s.physics->bodyCount());
    state.counters["statics"] = static_cast<double>(s.physics->staticColliderCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Raycast1000(benchmark::State& state) {
    Scene& s = scene();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    struct Ray {
        glm::vec3 origin, dir;
        float range;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 p{unit(rng) * 280.0f - 140.0f, 0.0f, unit(rng) * 280.0f - 140.0f};
        if (i % 2) {
            rays.push_back({p + glm::vec3(0, 50, 0), {0, -1, 0}, math::kInfinity});  // ground probes
        } else {
            const float a = unit(rng) * 6.2831853f;
            rays.push_back({p + glm::vec3(0, 1, 0), {std::cos(a), 0.0f, std::sin(a)}, 100.0f});  // across the buildings
        }
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Ray& r : rays) {
            RaycastHit hit;
            hits += s.physics->raycast(r.origin, r.dir, hit, r.range) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
