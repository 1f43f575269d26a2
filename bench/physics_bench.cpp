// Physics cost: one fixed step of a busy airport-sized world (200 dynamic bodies kept awake, ten
// cars driving on 40 wheels, 2,000 static colliders), the same world built straight in Bullet
// (the floor our layer is measured against), and 1,000 ray casts. Each benchmark builds its own.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/settings.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_shapes.h"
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
    // The tyre and suspension: WheelCollider's defaults, set on both versions.
    static constexpr float kSuspension = 0.3f;
    static constexpr float kSpring = 35000.0f;  // N per unit, about a 6 cm sag at rest
    static constexpr float kDamper = 4500.0f;
    static constexpr float kGrip = 1.0f;        // forward and sideways
    static constexpr float kRollingResistance = 0.01f;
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
                wheel.suspensionDistance = Layout::kSuspension;
                wheel.spring = Layout::kSpring;
                wheel.damper = Layout::kDamper;
                wheel.forwardFriction = wheel.sidewaysFriction = Layout::kGrip;
                wheel.rollingResistance = Layout::kRollingResistance;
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

// The same world built straight on Bullet, the way PhysicsWorld builds and steps it (collision
// objects for the statics, a compound per body, the same friction, sleep thresholds, angular drag
// and pair order), with the same ray-cast wheels written on Bullet's own ray test. Bullet's
// ray-cast vehicle is a different tyre (it grips and accelerates otherwise, so its cars drove
// other circles: two of them, steered the wrong way, ended up against the buildings), and an
// unlike world is no floor. What PhysicsWorld costs beyond this is its overhead.
struct BulletScene {
    // What PhysicsWorld gives every body and collider (engine/physics/physics_world.cpp).
    static constexpr float kFriction = 0.6f;
    static constexpr float kSleep = 0.05f;
    static constexpr float kAngularDrag = 0.05f;  // RigidBody's default

    struct Wheel {
        btVector3 top;  // in the car's frame
        float steer;    // degrees, positive to the right
        float load = 0.0f, hitDistance = 0.0f, compression = 0.0f;
        btVector3 point{0, 0, 0}, normal{0, 1, 0}, grip{0, 0, 0};
        const btRigidBody* ground = nullptr;  // a dynamic body under the tyre
        bool grounded = false;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> props, cars;
    std::vector<float> propMass;
    std::vector<std::array<Wheel, 4>> wheels;
    long long step = 0;

    static btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }

    btCollisionShape* keep(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }

    std::unique_ptr<btRigidBody> body(btCollisionShape* child, float mass, glm::vec3 at) {
        auto* compound = static_cast<btCompoundShape*>(keep(std::make_unique<btCompoundShape>()));
        compound->addChildShape(btTransform::getIdentity(), child);
        btVector3 inertia;
        compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
        info.m_startWorldTransform.setOrigin(bt(at));
        info.m_friction = kFriction;
        info.m_linearSleepingThreshold = kSleep;
        info.m_angularSleepingThreshold = kSleep;
        auto rb = std::make_unique<btRigidBody>(info);
        world.addRigidBody(rb.get());
        return rb;
    }

    BulletScene() {
        world.setGravity({0, -9.81f, 0});
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        const Layout& l = layout();
        for (const auto& b : l.statics) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(keep(std::make_unique<btBoxShape>(bt(b.size * 0.5f))));
            o->getWorldTransform().setOrigin(bt(b.position));
            o->setFriction(kFriction);
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            statics.push_back(std::move(o));
        }
        btCollisionShape* crate = keep(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* ball = keep(std::make_unique<btSphereShape>(0.5f));
        for (const auto& p : l.props) {
            props.push_back(body(p.ball ? ball : crate, p.mass, p.position));
            propMass.push_back(p.mass);
        }
        btCollisionShape* carBox = keep(std::make_unique<btBoxShape>(bt(Layout::kCarBody * 0.5f)));
        for (const glm::vec3& at : l.cars) {
            cars.push_back(body(carBox, Layout::kCarMass, at));
            auto& set = wheels.emplace_back();
            for (int w = 0; w < 4; ++w) set[w] = Wheel{bt(Layout::kWheelTops[w]), w < 2 ? Layout::kSteer : 0.0f};
        }
        for (int i = 0; i < 100; ++i) {
            advance();
            if (i == 3) broadphase.optimize();  // PhysicsWorld rebuilds the trees once the statics are in
        }
    }
    ~BulletScene() {
        for (auto& b : cars) world.removeRigidBody(b.get());
        for (auto& b : props) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }

    // The nearest hit below a wheel, skipping its own car, found as PhysicsWorld finds it: the
    // broadphase's candidates, each shape solved in closed form (Bullet's default ray test misreads
    // the 2 km ground box by centimetres from step to step, and its GJK cast by less but still
    // enough for the twins' cars to drift metres apart over a run).
    struct WheelRay : btBroadphaseRayCallback {
        btVector3 from, dir;
        btScalar length;
        const btCollisionObject* self;
        btScalar distance = BT_LARGE_FLOAT;
        btVector3 normal{0, 1, 0};
        const btCollisionObject* hit = nullptr;
        WheelRay(const btVector3& a, const btVector3& b, const btCollisionObject* car) : from(a), self(car) {
            dir = b - a;
            length = dir.length();
            dir /= length;
            for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? BT_LARGE_FLOAT : btScalar(1) / dir[i];
            m_signs[0] = m_rayDirectionInverse[0] < 0;
            m_signs[1] = m_rayDirectionInverse[1] < 0;
            m_signs[2] = m_rayDirectionInverse[2] < 0;
            m_lambda_max = length;
        }
        void test(const btCollisionShape* shape, const btTransform& xf, const btCollisionObject* obj) {
            btScalar t = 0;
            btVector3 n;
            if (!sky::detail::rayShape(shape, xf, obj, from, dir, length, t, n) || t >= distance) return;
            distance = t;
            normal = n;
            hit = obj;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (obj == self) return true;
            const btCollisionShape* shape = obj->getCollisionShape();
            if (shape->isCompound()) {
                const auto* compound = static_cast<const btCompoundShape*>(shape);
                for (int i = 0; i < compound->getNumChildShapes(); ++i)
                    test(compound->getChildShape(i), obj->getWorldTransform() * compound->getChildTransform(i), obj);
            } else {
                test(shape, obj->getWorldTransform(), obj);
            }
            return true;
        }
    };

    static btVector3 groundVelocity(const Wheel& w) {
        return w.ground ? w.ground->getVelocityInLocalPoint(w.point - w.ground->getCenterOfMassPosition()) : btVector3(0, 0, 0);
    }

    // One step of a car's wheels, as WheelCollider::stepBody does it: rays, suspension, then grip.
    void driveCar(btRigidBody& car, std::array<Wheel, 4>& set, float torque, float dt) {
        const btTransform& xf = car.getWorldTransform();
        const btVector3 up = xf.getBasis().getColumn(1), forward = xf.getBasis().getColumn(2);
        const btVector3 com = car.getCenterOfMassPosition();
        const float len = Layout::kSuspension + Layout::kWheelRadius;
        int grounded = 0;
        for (Wheel& w : set) {
            w.grounded = false;
            w.load = w.compression = 0.0f;
            const btVector3 from = xf * w.top, to = from - up * len;
            WheelRay ray(from, to, &car);
            broadphase.rayTest(from, to, ray);
            if (!ray.hit) continue;
            w.grounded = true;
            ++grounded;
            w.hitDistance = ray.distance;
            w.point = from + ray.dir * ray.distance;
            w.normal = ray.normal;
            w.ground = btRigidBody::upcast(ray.hit);
            if (w.ground && w.ground->getInvMass() == 0.0f) w.ground = nullptr;
            w.compression = std::clamp(len - w.hitDistance, 0.0f, Layout::kSuspension);
        }
        if (grounded == 0) return;
        float total = 0.0f;
        for (Wheel& w : set) {
            if (!w.grounded) continue;
            const btVector3 rel = w.point - com;
            const btVector3 v = car.getVelocityInLocalPoint(rel) - groundVelocity(w);
            const float facing = up.dot(w.normal);
            const float compressing = facing > 0.1f ? -v.dot(w.normal) / facing : -v.dot(up);
            const float denom = car.computeImpulseDenominator(w.point, up);
            const float share = Layout::kCarMass / static_cast<float>(grounded);
            const float m = denom > 0.0f ? std::min(1.0f / denom, share) : share;
            const float kMax = 0.5f * m / (dt * dt);
            const float k = std::min(Layout::kSpring, kMax), c = std::min(Layout::kDamper, m / dt);
            const float beyond = len - w.hitDistance - Layout::kSuspension;
            const float f = std::max(0.0f, k * w.compression + c * compressing + (beyond > 0.0f ? beyond * kMax : 0.0f));
            if (f > 0.0f) {
                car.applyForce(w.normal * f, rel);
                if (w.ground) const_cast<btRigidBody*>(w.ground)->applyForce(-w.normal * f, w.point - w.ground->getCenterOfMassPosition());
            }
            total += (w.load = f);
        }
        for (Wheel& w : set) {
            w.grip.setZero();
            if (!w.grounded) continue;
            const float share = total > 0.0f ? w.load / total : 1.0f / static_cast<float>(grounded);
            btVector3 fwd = quatRotate(btQuaternion(up, glm::radians(w.steer)), forward);
            fwd -= w.normal * fwd.dot(w.normal);
            if (fwd.length() < 1e-4f) continue;
            fwd.normalize();
            const btVector3 side = w.normal.cross(fwd);
            const btVector3 v = car.getVelocityInLocalPoint(w.point - com) - groundVelocity(w);
            const float vf = v.dot(fwd), vs = v.dot(side);
            const float kf = car.computeImpulseDenominator(w.point, fwd), ks = car.computeImpulseDenominator(w.point, side);
            const float stopF = kf > 0.0f ? -vf / kf * share : 0.0f;
            float js = ks > 0.0f ? -vs / ks * share : 0.0f;
            const float drive = torque / Layout::kWheelRadius * dt;
            const float resist = Layout::kRollingResistance * w.load * dt;
            float jf = drive + std::clamp(stopF - drive, -resist, resist);
            const float capF = Layout::kGrip * w.load * dt, capS = capF;
            if (capF <= 0.0f) jf = js = 0.0f;
            const float e = capF > 0.0f ? (jf / capF) * (jf / capF) + (js / capS) * (js / capS) : 0.0f;
            if (e > 1.0f) {
                const float k = 1.0f / std::sqrt(e);
                jf *= k;
                js *= k;
            }
            w.grip = fwd * jf + side * js;
        }
        for (const Wheel& w : set) {
            if (!w.grounded || w.grip.isZero()) continue;
            car.applyImpulse(w.grip, w.point - com);
            if (w.ground) const_cast<btRigidBody*>(w.ground)->applyImpulse(-w.grip, w.point - w.ground->getCenterOfMassPosition());
        }
    }

    void advance() {
        for (std::size_t i = 0; i < props.size(); ++i)
            if (hops(step, i)) {
                props[i]->activate(true);
                props[i]->applyCentralImpulse(btVector3(0, 3.0f, 0) * propMass[i]);
            }
        const auto drag = [](btRigidBody& rb) {
            if (rb.isActive()) rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + kAngularDrag * kStep));
        };
        for (auto& rb : props) drag(*rb);
        for (auto& rb : cars) drag(*rb);
        for (std::size_t c = 0; c < cars.size(); ++c) {
            const float torque = cars[c]->getLinearVelocity().length() < Layout::kCruise ? Layout::kDrive : 0.0f;
            if (!cars[c]->isActive()) cars[c]->activate(true);
            driveCar(*cars[c], wheels[c], torque, kStep);
        }
        world.stepSimulation(kStep, 0, kStep);
        ++step;
    }

    glm::vec3 carPosition(std::size_t c) const {
        const btVector3& p = cars[c]->getWorldTransform().getOrigin();
        return {p.x(), p.y(), p.z()};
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
    // The two worlds drive the same cars the same way: how far apart the twins ended, at most.
    float gap = 0.0f;
    for (std::size_t c = 0; c < ours.cars.size(); ++c) gap = std::max(gap, glm::distance(ours.cars[c]->position(), raw.carPosition(c)));
    state.counters["car_gap"] = gap;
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
