// Physics cost: one fixed step of a busy airport-sized world (200 dynamic bodies kept awake, ten
// cars driving on 40 wheels, 2,000 static colliders), the same world built straight in Bullet
// (the floor our layer is measured against), and 1,000 ray casts. Each benchmark builds its own.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/settings.h"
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
constexpr int kVehicles = 10;
constexpr float kStep = 0.02f;

// The world both versions build, as plain numbers.
struct Layout {
    struct Box {
        glm::vec3 position, size;
    };
    struct Prop {
        glm::vec3 position;
        bool ball;
        float mass;
    };
    std::vector<Box> statics;  // the ground first
    std::vector<Prop> props;
    std::vector<glm::vec3> cars;

    // A car: a low, wide body on four wheels at its corners. It circles at a steady speed, so it
    // stays on its wheels: the first version of this benchmark drove a tall tricycle on a 20°
    // lock with the motor always on, and past about 5 m/s the sideways grip at the ground rolled
    // it over within 200 steps (a tricycle's roll threshold is under half a g); from then on
    // the wheels hung in the air and nothing was measured.
    static constexpr glm::vec3 kCarBody{1.8f, 0.6f, 4.0f};
    static constexpr float kCarMass = 900.0f;
    static constexpr float kWheelRadius = 0.35f;
    static constexpr float kSteer = -20.0f;    // to the left: circles of about 8 units
    static constexpr float kDrive = 250.0f;     // N·m per wheel below the cruising speed
    static constexpr float kCruise = 5.0f;      // units/s
    // Just outside the body, so a wheel's ray never starts on the body's own face.
    static constexpr glm::vec3 kWheelTops[4] = {{-1.0f, -0.3f, 1.4f}, {1.0f, -0.3f, 1.4f}, {-1.0f, -0.3f, -1.4f}, {1.0f, -0.3f, -1.4f}};

    Layout() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        statics.push_back({{0, -0.5f, 0}, {2000, 1, 2000}});
        // Buildings and posts on a 45 × 45 grid, 6 units apart (a corner left free for the cars).
        for (int i = 0; static_cast<int>(statics.size()) < kStatic; ++i) {
            const int gx = i % 45, gz = i / 45;
            if (gx < 15 && gz < 15) continue;
            statics.push_back({{static_cast<float>(gx) * 6.0f - 135.0f, 1.5f, static_cast<float>(gz) * 6.0f - 135.0f},
                               {1.5f + unit(rng), 3.0f, 1.5f + unit(rng)}});
        }
        // Crates and balls dropped between the buildings.
        for (int i = 0; i < kDynamic; ++i) {
            const float x = std::floor(unit(rng) * 40.0f) * 6.0f - 132.0f, z = std::floor(unit(rng) * 40.0f) * 6.0f - 132.0f;
            if (x < -48.0f && z < -48.0f) continue;  // not on the cars' track
            props.push_back({{x, 0.6f + unit(rng) * 4.0f, z}, i % 2 == 1, 5.0f + unit(rng) * 20.0f});
        }
        for (int v = 0; v < kVehicles; ++v)
            cars.push_back({-128.0f + static_cast<float>(v % 5) * 18.0f, 1.0f, -120.0f + static_cast<float>(v / 5) * 30.0f});
    }
};

const Layout& layout() {
    static const Layout l;
    return l;
}

// Every 25 steps half the props get a hop, so the step never gets cheaper by letting them sleep.
bool hops(long long step, std::size_t i) { return step % 25 == 0 && (static_cast<long long>(i) + step / 25) % 2 == 0; }

struct EngineScene {
    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<RigidBody*> props;
    std::vector<RigidBody*> cars;
    std::vector<WheelCollider*> wheels;
    long long step = 0;

    EngineScene() {
        physics = &enablePhysics(world);
        const Layout& l = layout();
        for (const auto& b : l.statics) {
            Object& o = world.createObject("Static");
            o.transform().setPosition(b.position);
            o.addComponent<BoxCollider>(b.size);
        }
        for (const auto& p : l.props) {
            Object& o = world.createObject("Dynamic");
            o.transform().setPosition(p.position);
            if (p.ball) o.addComponent<SphereCollider>(0.5f);
            else o.addComponent<BoxCollider>(glm::vec3(1.0f));
            auto& rb = o.addComponent<RigidBody>();
            rb.mass = p.mass;
            props.push_back(&rb);
        }
        for (const glm::vec3& at : l.cars) {
            Object& car = world.createObject("Car");
            car.transform().setPosition(at);
            car.addComponent<BoxCollider>(Layout::kCarBody);
            auto& rb = car.addComponent<RigidBody>();
            rb.mass = Layout::kCarMass;
            cars.push_back(&rb);
            for (int w = 0; w < 4; ++w) {
                Object& wo = world.createObject("Wheel", &car);
                wo.transform().setLocalPosition(Layout::kWheelTops[w]);
                auto& wheel = wo.addComponent<WheelCollider>();
                wheel.radius = Layout::kWheelRadius;
                wheel.steerAngle = w < 2 ? Layout::kSteer : 0.0f;
                wheels.push_back(&wheel);
            }
        }
        for (int i = 0; i < 100; ++i) advance();  // settle and get going
    }

    void advance() {
        for (std::size_t i = 0; i < props.size(); ++i)
            if (hops(step, i)) props[i]->addForce({0, 3.0f, 0}, ForceMode::VelocityChange);
        for (std::size_t c = 0; c < cars.size(); ++c) {
            const float torque = glm::length(cars[c]->velocity()) < Layout::kCruise ? Layout::kDrive : 0.0f;
            for (int w = 0; w < 4; ++w) wheels[c * 4 + w]->motorTorque = torque;
        }
        world.frame(kStep);  // exactly one fixed step
        ++step;
    }

    // Cars on their wheels and moving: the figure is only honest while these stay at kVehicles.
    int carsDriving() const {
        int n = 0;
        for (const RigidBody* rb : cars)
            if (rb->transform().up().y > 0.9f && glm::length(rb->velocity()) > 0.5f * Layout::kCruise) ++n;
        return n;
    }
};

// The same world built straight on Bullet: boxes, balls, and the cars on its ray-cast vehicle,
// stepped the way PhysicsWorld steps it. What PhysicsWorld costs beyond this is its overhead.
struct BulletScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> statics, props, cars;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btRaycastVehicle::btVehicleTuning tuning;
    long long step = 0;

    static btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

    btCollisionShape* keep(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }

    // Bodies carry a compound of their colliders, as PhysicsWorld builds them.
    std::unique_ptr<btRigidBody> body(btCollisionShape* child, float mass, glm::vec3 at) {
        auto* compound = static_cast<btCompoundShape*>(keep(std::make_unique<btCompoundShape>()));
        compound->addChildShape(btTransform::getIdentity(), child);
        btVector3 inertia;
        compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
        info.m_startWorldTransform.setOrigin(bt(at));
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(rb.get());
        return rb;
    }

    BulletScene() {
        // Bullet's suspension numbers are per unit of chassis mass: about a 6 cm sag at rest, as ours.
        tuning.m_suspensionStiffness = 40.0f;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_frictionSlip = 1.0f;
        world.setGravity({0, -9.81f, 0});
        world.setForceUpdateAllAabbs(false);
        const Layout& l = layout();
        // Statics are mass-less bodies: Bullet's vehicle only stands on bodies.
        for (const auto& b : l.statics) {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, keep(std::make_unique<btBoxShape>(bt(b.size * 0.5f))));
            info.m_startWorldTransform.setOrigin(bt(b.position));
            auto o = std::make_unique<btRigidBody>(info);
            world.addRigidBody(o.get());
            statics.push_back(std::move(o));
        }
        btCollisionShape* crate = keep(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* ball = keep(std::make_unique<btSphereShape>(0.5f));
        for (const auto& p : l.props) props.push_back(body(p.ball ? ball : crate, p.mass, p.position));
        btCollisionShape* carBox = keep(std::make_unique<btBoxShape>(bt(Layout::kCarBody * 0.5f)));
        for (const glm::vec3& at : l.cars) {
            cars.push_back(body(carBox, Layout::kCarMass, at));
            auto v = std::make_unique<btRaycastVehicle>(tuning, cars.back().get(), &raycaster);
            v->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w)
                v->addWheel(bt(Layout::kWheelTops[w]), {0, -1, 0}, {-1, 0, 0}, 0.3f, Layout::kWheelRadius, tuning, w < 2);
            world.addAction(v.get());
            vehicles.push_back(std::move(v));
        }
        for (int i = 0; i < 100; ++i) advance();
    }
    ~BulletScene() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : cars) world.removeRigidBody(b.get());
        for (auto& b : props) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeRigidBody(o.get());
    }

    void advance() {
        for (std::size_t i = 0; i < props.size(); ++i)
            if (hops(step, i)) props[i]->applyCentralImpulse(btVector3(0, 3.0f, 0) * (1.0f / props[i]->getInvMass()));
        for (std::size_t c = 0; c < vehicles.size(); ++c) {
            const float force = cars[c]->getLinearVelocity().length() < Layout::kCruise ? Layout::kDrive / Layout::kWheelRadius : 0.0f;
            for (int w = 0; w < 4; ++w) {
                vehicles[c]->applyEngineForce(force, w);
                vehicles[c]->setSteeringValue(w < 2 ? -glm::radians(Layout::kSteer) : 0.0f, w);
            }
        }
        world.stepSimulation(kStep, 0, kStep);
        ++step;
    }

    int carsDriving() const {
        int n = 0;
        for (const auto& rb : cars)
            if (rb->getWorldTransform().getBasis().getColumn(1).y() > 0.9f && rb->getLinearVelocity().length() > 0.5f * Layout::kCruise) ++n;
        return n;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    EngineScene s;
    for (auto _ : state) s.advance();
    state.counters["bodies"] = static_cast<double>(s.physics->bodyCount());
    state.counters["statics"] = static_cast<double>(s.physics->staticColliderCount());
    state.counters["cars_driving"] = s.carsDriving();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepRawBullet(benchmark::State& state) {
    BulletScene s;
    for (auto _ : state) s.advance();
    state.counters["cars_driving"] = s.carsDriving();
}
BENCHMARK(BM_PhysicsStepRawBullet)->Unit(benchmark::kMillisecond);

// Our step over raw Bullet's on the same world, timed in turns so both see the same machine load:
// the figure reported is the ratio (its "time" is the pair's).
void BM_PhysicsOverhead(benchmark::State& state) {
    EngineScene ours;
    BulletScene raw;
    using Clock = std::chrono::steady_clock;
    Clock::duration a{}, b{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 10; ++i) ours.advance();
        const auto t1 = Clock::now();
        for (int i = 0; i < 10; ++i) raw.advance();
        a += t1 - t0;
        b += Clock::now() - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(a).count() / std::chrono::duration<double>(b).count();
    state.counters["cars_driving"] = ours.carsDriving();
    state.counters["raw_cars_driving"] = raw.carsDriving();
}
BENCHMARK(BM_PhysicsOverhead)->Unit(benchmark::kMillisecond)->Apply(bench::measured);

void BM_Raycast1000(benchmark::State& state) {
    EngineScene s;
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
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMillisecond);

}  // namespace
