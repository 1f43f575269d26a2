// Rigid bodies: gravity, the drag law, kinematic bodies, frozen axes, forces and impulses, moving
// the transform from code, interpolation and run-to-run determinism.
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "physics_fixture.h"

using namespace sky;
using namespace sky::test;

namespace {
// The expected values below assume the default world gravity is this strong and pulls along -y.
constexpr float kG = 9.81f;
}

// Each case drops a new body from rest and compares it with the closed-form curve. After n steps
// the integrator has fallen g·dt²·n(n+1)/2, which is g·t²/2 plus g·dt·t/2, and that second term is
// the tolerance. For t = 1 and dt = 0.02 the excess is 0.0981 against an allowance of 0.0991. No
// drag is set here, so a non-zero default linear drag would break the speed check.
TEST_F(PhysicsTest, FreeFallFollowsHalfGTSquared) {
    // Semi-implicit Euler lands within g·dt·t/2 of the exact curve and gets the speed exactly.
    struct Case {
        float seconds;
    };
    for (const Case c : {Case{0.2f}, Case{1.0f}, Case{2.5f}}) {
        Object& o = dynamicBox("Faller", {0, 1000, 0});
        // Rounding rather than truncating matters because a float quotient such as 0.2 / 0.02 may
        // land just under 10 and lose a step.
        const int n = static_cast<int>(std::lround(c.seconds / dt()));
        steps(n);
        // Time is rebuilt from the whole number of steps, so the formula covers exactly what was
        // simulated.
        const float t = static_cast<float>(n) * dt();
        const float fallen = 1000.0f - o.transform().position().y;
        EXPECT_NEAR(fallen, 0.5f * kG * t * t, kG * dt() * t * 0.5f + 1e-3f) << "t=" << t;
        EXPECT_NEAR(body(o).velocity().y, -kG * t, 1e-3f) << "t=" << t;
        EXPECT_FLOAT_EQ(o.transform().position().x, 0.0f);
        // The next case spawns at the same spot, so this body is removed and a frame run first.
        // The references to it must not be used after this.
        world.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, DragLawOverSeveralSteps) {
    // v ← v / (1 + drag·dt) each step, for linear and angular drag alike; gravity off.
    struct Case {
        float drag;
        int steps;
    };
    for (const Case c : {Case{0.5f, 1}, Case{2.0f, 10}, Case{10.0f, 50}, Case{0.0f, 20}}) {
        Object& o = dynamicBox("Drifter", {0, 50, 0});
        RigidBody& rb = body(o);
        rb.useGravity = false;
        rb.drag = c.drag;
        rb.angularDrag = c.drag;
        rb.setVelocity({10, 0, 0});
        rb.setAngularVelocity({0, 2, 0});
        steps(c.steps);
        // The per-step divisor compounds: drag 2 over 10 steps gives 1.04^-10, about 0.676, so 10
        // becomes about 6.76 and the spin of 2 about 1.35. Zero drag gives a factor of 1, which
        // checks that nothing else slows the body.
        const float factor = std::pow(1.0f + c.drag * dt(), -static_cast<float>(c.steps));
        EXPECT_NEAR(rb.velocity().x, 10.0f * factor, 1e-4f) << "drag " << c.drag << " steps " << c.steps;
        EXPECT_NEAR(rb.angularVelocity().y, 2.0f * factor, 1e-4f) << "drag " << c.drag << " steps " << c.steps;
        world.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
    Object& o = dynamicBox("Lift", {0, 10, 0});
    RigidBody& rb = body(o);
    // The switch comes before the forces with no step between, so the calls below must already see
    // a kinematic body.
    rb.isKinematic = true;
    rb.addForce({0, 1000, 0});
    rb.addForce({50, 0, 0}, ForceMode::Impulse);
    rb.addTorque({0, 100, 0});
    rb.setVelocity({5, 5, 5});
    steps(20);
    EXPECT_EQ(o.transform().position(), glm::vec3(0, 10, 0));  // no gravity, no force
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    // For a kinematic body the transform drives the simulation: after one step the body must
    // report exactly the position written here.
    o.transform().setPosition({3, 4, 5});
    steps(1);
    EXPECT_EQ(rb.position(), glm::vec3(3, 4, 5));
    // Back to dynamic: it falls again.
    rb.isKinematic = false;
    // From rest, ten steps drop it 9.81 · 0.02² · 55, about 0.22, which is enough to get below the
    // starting height of 4.
    steps(10);
    EXPECT_LT(o.transform().position().y, 4.0f);
}

TEST_F(PhysicsTest, KinematicBodyStillReportsTriggersAndPushesDynamicBodies) {
    Object& zone = staticBox("Zone", {0, 0, 10}, {4, 4, 1});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    auto& zoneLog = zone.addComponent<ContactLog>();
    Object& mover = dynamicBox("Mover", {0, 0, 0});
    body(mover).isKinematic = true;
    auto& moverLog = mover.addComponent<ContactLog>();
    // The zone spans z 9.5 to 10.5 and the mover is 1 deep, so they overlap while its centre is
    // between 9 and 11. Moves of 0.5 cannot jump over that span, and the walk ends at 19.5, well
    // clear, so one enter and one exit are due.
    for (int i = 0; i < 40; ++i) {  // walks through the zone by code
        mover.transform().setPosition({0, 0, 0.5f * static_cast<float>(i)});
        steps(1);
    }
    EXPECT_EQ(zoneLog.count("TriggerEnter:Mover"), 1);
    EXPECT_EQ(zoneLog.count("TriggerExit:Mover"), 1);
    EXPECT_EQ(moverLog.count("TriggerEnter:Zone"), 1);

    // A kinematic body resting on static ground reports nothing; a dynamic box dropped on it does.
    Object& box = dynamicBox("Box", {0, 3, 20});
    mover.transform().setPosition({0, 0, 20});
    // The box falls 2 units, from y = 3 to rest at y = 1, in roughly 32 steps. The remaining steps
    // let it settle, and a bounce that broke contact would raise the enter count above one.
    steps(60);
    EXPECT_EQ(moverLog.count("CollisionEnter:Box"), 1);
    EXPECT_NEAR(box.transform().position().y, 1.0f, 0.05f);  // resting on the kinematic box
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    struct Case {
        Freeze freeze;
        glm::vec3 velocity;
        glm::vec3 spin;
        glm::vec3 expectVelocity;  // after 10 steps, gravity on
        glm::vec3 expectSpin;
    };
    // Free axes keep their starting speed, except y, which gains -9.81 · 0.2 over ten steps of
    // 0.02 s. Freezing must therefore cancel both the velocity given at the start and what gravity
    // adds.
    const Case cases[] = {
        {Freeze::PositionY, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
        {Freeze::PositionX | Freeze::PositionZ, {3, 0, 4}, {0, 0, 0}, {0, -kG * 0.2f, 0}, {0, 0, 0}},
        {Freeze::RotationY, {0, 0, 0}, {1, 2, 3}, {0, -kG * 0.2f, 0}, {1, 0, 3}},
        {Freeze::All, {3, 3, 3}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Object& o = dynamicBox("Frozen", {0, 100, 0});
        RigidBody& rb = body(o);
        // Without angular drag a free axis should hold its spin. The cube's inertia is equal about
        // every axis, so spinning about several at once causes no wobble that would shift the
        // values.
        rb.angularDrag = 0.0f;
        rb.constraints = c.freeze;
        rb.setVelocity(c.velocity);
        rb.setAngularVelocity(c.spin);
        const glm::vec3 start = o.transform().position();
        steps(10);
        const glm::vec3 v = rb.velocity(), w = rb.angularVelocity();
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(v[a], c.expectVelocity[a], 1e-3f) << "axis " << a << " freeze " << int(c.freeze);
            EXPECT_NEAR(w[a], c.expectSpin[a], 0.05f) << "axis " << a << " freeze " << int(c.freeze);
            // The cast relies on the three lowest Freeze bits being the x, y and z position flags
            // in that order. A frozen position is compared exactly, as even a tiny drift counts as
            // movement.
            if (has(c.freeze, Freeze(1 << a))) {
                EXPECT_EQ(o.transform().position()[a], start[a]);
            }
        }
        world.destroy(o);
        steps(1);
    }
}

// Velocity is read three times: right after the call, after one step and after a second. The first
// reading separates the modes that act at once from those that wait for the step, and the last
// shows that a waiting force was cleared once used.
TEST_F(PhysicsTest, ForceIsIntegratedOverTheStepImpulseActsAtOnce) {
    struct Case {
        ForceMode mode;
        float mass;
        float afterCall;  // x velocity right after the call
        float afterStep;  // x velocity after one step
    };
    const float f = 8.0f;
    // With f = 8, Force gives 8 / 2 · 0.02 = 0.08 at mass 2 but 0.02 at mass 8, while Acceleration
    // gives 0.16 whatever the mass. Impulse divides by mass, 8 / 2 = 4, and VelocityChange does
    // not, giving 8. The 0.02 is the fixed step written out, so these rows must change if the step
    // does.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 0.0f, f / 2.0f * 0.02f},
        {ForceMode::Force, 8.0f, 0.0f, f / 8.0f * 0.02f},
        {ForceMode::Acceleration, 8.0f, 0.0f, f * 0.02f},
        {ForceMode::Impulse, 2.0f, f / 2.0f, f / 2.0f},
        {ForceMode::VelocityChange, 8.0f, f, f},
    };
    for (const Case& c : cases) {
        Object& o = dynamicBox("Pushed", {0, 100, 0}, glm::vec3(1.0f), c.mass);
        RigidBody& rb = body(o);
        rb.useGravity = false;
        rb.addForce({f, 0, 0}, c.mode);
        EXPECT_NEAR(rb.velocity().x, c.afterCall, 1e-5f) << int(c.mode) << " mass " << c.mass;
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f) << int(c.mode) << " mass " << c.mass;
        steps(1);  // a continuous force lasts one step only
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5f) << int(c.mode) << " mass " << c.mass;
        world.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, TorqueDependsOnInertia) {
    // A unit cube of mass m has I = m/6 about each axis; a 2×1×1 box turns slower about y.
    struct Case {
        glm::vec3 size;
        float mass;
        float inertiaY;
    };
    // The box's inertia about y is m/12 · (x² + z²), here 3/12 · (4 + 1) = 1.25 against 0.5 for
    // the cube. One step of torque 1.5 then gives 0.024 and 0.06, far enough apart for the 1e-3
    // tolerance to tell them apart.
    for (const Case c : {Case{{1, 1, 1}, 3.0f, 3.0f / 6.0f}, Case{{2, 1, 1}, 3.0f, 3.0f / 12.0f * (4.0f + 1.0f)}}) {
        Object& o = dynamicBox("Spun", {0, 100, 0}, c.size, c.mass);
        RigidBody& rb = body(o);
        rb.useGravity = false;
        rb.angularDrag = 0.0f;
        rb.addTorque({0, 1.5f, 0});
        steps(1);
        EXPECT_NEAR(rb.angularVelocity().y, 1.5f * dt() / c.inertiaY, 1e-3f);
        // The spin left by the first torque is cleared so that the next reading shows the velocity
        // change alone.
        rb.setAngularVelocity({});
        rb.addTorque({0, 1.5f, 0}, ForceMode::VelocityChange);  // ignores inertia
        EXPECT_NEAR(rb.angularVelocity().y, 1.5f, 1e-4f);
        world.destroy(o);
        steps(1);
    }
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    ground();
    Object& o = dynamicBox("Crate", {0, 0.5f, 0});
    steps(5);
    RigidBody& rb = body(o);
    // Velocity is set before the move to show that a teleport keeps it: one step at 2 units per
    // second carries x from 50 to 50.04, while gravity lowers y by about 0.004.
    rb.setVelocity({2, 0, 0});
    o.transform().setPosition({50, 10, 0});
    o.transform().setEulerAngles({0, 90, 0});
    steps(1);
    // It starts its fall from the new place, keeping its velocity, and never snaps back.
    EXPECT_NEAR(o.transform().position().x, 50.04f, 1e-3f);
    EXPECT_LT(o.transform().position().y, 10.0f);
    EXPECT_GT(o.transform().position().y, 9.9f);
    EXPECT_NEAR(math::toEuler(o.transform().rotation()).y, 90.0f, 0.01f);
    // The RigidBody's own setters move both at once.
    rb.setPosition({-5, 3, 0});
    // No step runs between the setter and these reads, so the transform and the body must agree
    // immediately.
    EXPECT_EQ(o.transform().position(), glm::vec3(-5, 3, 0));
    EXPECT_EQ(rb.position(), glm::vec3(-5, 3, 0));
}

TEST_F(PhysicsTest, ChildTransformsFollowTheBody) {
    Object& plane = dynamicBox("Plane", {0, 100, 0});
    // The wing has no body or collider of its own, so it can move with the plane through parenting
    // alone.
    Object& wing = object("Wing", {3, 0, 0}, &plane);
    steps(10);
    EXPECT_NEAR(wing.transform().position().y, plane.transform().position().y, 1e-4f);
    EXPECT_NEAR(wing.transform().position().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, BadSettingsAreLoggedAndRefused) {
    Object& o = dynamicBox("Odd", {0, 100, 0}, glm::vec3(1.0f), 4.0f);
    RigidBody& rb = body(o);
    rb.useGravity = false;
    // This step runs while the mass is still 4, making that the value to fall back on when a bad
    // one is set.
    steps(1);
    LogCapture log;
    rb.mass = -1.0f;
    // The impulse follows the bad mass with no step between, so it must already use the old one: 8
    // / 4 = 2. Dividing by -1 would send the body the other way.
    rb.addForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);  // the last good mass, 4
    EXPECT_TRUE(log.contains("mass -1 is not positive"));
    rb.addForce({NAN, 0, 0});
    rb.setVelocity({INFINITY, 0, 0});
    // Three errors leave room for one each from the mass, the NaN force and the infinite velocity,
    // so a bad mass must not be reported again on later calls.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    steps(1);
    EXPECT_TRUE(std::isfinite(o.transform().position().x));
    EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, InterpolationSmoothsTheShownPoseOnly) {
    Object& o = dynamicBox("Smooth", {0, 100, 0});
    RigidBody& rb = body(o);
    rb.useGravity = false;
    rb.interpolate = true;
    rb.setVelocity({10, 0, 0});
    // Frames of 1/60 s against steps of 1/50 s: the shown pose lags the simulation by less than a step.
    float lastShown = 0.0f;
    for (int i = 0; i < 30; ++i) {
        world.frame(1.0f / 60.0f);
        const float shown = o.transform().position().x;
        // The body reports the simulated pose while the transform holds the shown one. At 10 units
        // per second one step covers 0.2, which bounds how far the shown pose may trail.
        const float exact = rb.position().x;
        EXPECT_LE(shown, exact + 1e-4f);
        EXPECT_GE(shown, exact - 10.0f * dt() - 1e-4f);
        EXPECT_GE(shown, lastShown - 1e-5f);  // never jumps back
        lastShown = shown;
    }
    // The simulation itself is unaffected: 0.5 s of frames = 25 steps.
    EXPECT_NEAR(rb.position().x, 10.0f * dt() * static_cast<float>(world.time().stepCount), 1e-3f);
    // Switched off, the transform shows the exact pose again after the next frame.
    rb.interpolate = false;
    world.frame(1.0f / 60.0f);
    EXPECT_NEAR(o.transform().position().x, rb.position().x, 1e-5f);
}

namespace {
// A small scene with stacking, wheels and drag; returns every body's final pose as raw bits.
std::vector<float> runScene() {
    // Every run builds its own world, so no state carries over from the run before.
    World w;
    enablePhysics(w);
    Object& g = w.createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>(glm::vec3(100, 1, 100));
    std::vector<Object*> bodies;
    for (int i = 0; i < 12; ++i) {
        Object& o = w.createObject("Box" + std::to_string(i));
        // Columns are 0.6 apart but the shapes are 0.8 wide, so neighbours strike each other as
        // they fall. The tilts make those contacts uneven, which exercises the solver more than a
        // neat stack would.
        o.transform().setPosition({static_cast<float>(i % 3) * 0.6f, 1.0f + static_cast<float>(i), 0.1f * static_cast<float>(i)});
        o.transform().setEulerAngles({static_cast<float>(i) * 7.0f, static_cast<float>(i) * 13.0f, 0});
        if (i % 2) o.addComponent<SphereCollider>(0.4f);
        else o.addComponent<BoxCollider>(glm::vec3(0.8f));
        auto& rb = o.addComponent<RigidBody>();
        rb.drag = 0.1f * static_cast<float>(i % 4);
        bodies.push_back(&o);
    }
    Object& cart = w.createObject("Cart");
    cart.transform().setPosition({10, 1, 0});
    cart.addComponent<BoxCollider>(glm::vec3(1, 0.4f, 2));
    cart.addComponent<RigidBody>().mass = 200.0f;
    for (int i = 0; i < 4; ++i) {
        Object& wo = w.createObject("Wheel", &cart);
        // The low bit of i picks the side and the high bit the end, so wheels 2 and 3 sit at z =
        // 0.8 and are the steered pair.
        wo.transform().setLocalPosition({i % 2 ? 0.6f : -0.6f, -0.2f, i / 2 ? 0.8f : -0.8f});
        auto& wheel = wo.addComponent<WheelCollider>();
        wheel.radius = 0.3f;
        wheel.spring = 8000.0f;
        wheel.damper = 600.0f;
        wheel.motorTorque = 40.0f;
        wheel.steerAngle = i / 2 ? 10.0f : 0.0f;
    }
    bodies.push_back(&cart);
    // Frames of 1/60 s do not line up with the fixed step, so the frame-to-step bookkeeping has to
    // repeat exactly as well.
    for (int i = 0; i < 300; ++i) w.frame(1.0f / 60.0f);
    std::vector<float> out;
    for (Object* o : bodies) {
        const glm::vec3 p = o->transform().position();
        const glm::quat q = o->transform().rotation();
        // Seven floats per body, in creation order, give 13 · 7 = 91 values. Both runs must write
        // them in the same order for the comparison to mean anything.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}
}  // namespace

TEST(PhysicsDeterminism, SameInputsGiveBitIdenticalResults) {
    const std::vector<float> a = runScene();
    const std::vector<float> b = runScene();
    // A size mismatch has to end the test here, since the comparison below reads a.size() floats
    // from both buffers.
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes allows no tolerance and even tells 0.0 from -0.0, which float equality would
    // not.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}
