// Wheel colliders: suspension rest height, a tricycle plane that sits level and rolls straight,
// steering, brakes and the ground report.
#include <cmath>

#include "physics_fixture.h"

using namespace sky;
using namespace sky::test;

namespace {

// These tests build vehicles from a rigid body, a box hull and wheel colliders, step the physics
// world and compare the outcome with suspension arithmetic worked by hand. vehicle() assembles the
// parts as children of one body, and the angle helpers turn the resulting orientation into
// degrees. Checks on resting state need enough steps first for the springs to settle. Tests that
// loop over cases destroy their objects and step once before the next pass, because names are
// reused in the same world. The expected sags are derived from kG, so it has to match the world's
// gravity.
constexpr float kG = 9.81f;

// Pushes its body along its own nose every step.
class Thruster : public Component {
    SKY_COMPONENT(Thruster)
public:
    // Zero until a test sets it, so the component can already be attached while the vehicle
    // settles.
    float force = 0.0f;
    void onPhysicsStep() override {
        if (auto* rb = getComponent<RigidBody>()) rb->addRelativeForce({0, 0, force});
    }
};

struct WheelSpec {
    const char* name;
    glm::vec3 top;  // local position of the wheel's top on the body
    float spring;
};

}  // namespace

class WheelTest : public PhysicsTest {
protected:
    // Wheels become named children of the body, which is how the tests fetch them again with
    // find(). The world owns the returned object; it has not been stepped yet, so the suspension
    // is not settled.
    Object& vehicle(glm::vec3 pos, float mass, glm::vec3 hull, std::initializer_list<WheelSpec> wheels) {
        Object& v = object("Vehicle", pos);
        v.addComponent<RigidBody>().mass = mass;
        Object& colliders = object("Colliders", {}, &v);
        colliders.addComponent<BoxCollider>(hull);
        for (const WheelSpec& w : wheels) {
            Object& o = object(w.name, w.top, &v);
            auto& wc = o.addComponent<WheelCollider>();
            // With these values the wheel centre hangs up to 0.3 below its top and the tyre
            // reaches 0.7 below it. The expected rest heights repeat both numbers, so change them
            // together.
            wc.radius = 0.4f;
            wc.suspensionDistance = 0.3f;
            wc.spring = w.spring;
            wc.damper = 4500.0f;
        }
        return v;
    }
    static float pitchDegrees(const Object& o) {
        const glm::vec3 f = o.transform().forward();
        // Measuring against the horizontal length keeps the result independent of heading; nose up
        // is positive.
        return glm::degrees(std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)));
    }
    static float rollDegrees(const Object& o) {
        const glm::vec3 r = o.transform().right();
        // Rounding can push r.y slightly past 1, where asin gives NaN, hence the clamp. Positive
        // means the right side is higher.
        return glm::degrees(std::asin(std::clamp(r.y, -1.0f, 1.0f)));
    }
    static float headingDegrees(const Object& o) {
        const glm::vec3 f = o.transform().forward();
        // With x as the first argument, 0 is along +z and a right turn towards +x counts as
        // positive.
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(WheelTest, SuspensionSettlesAtTheSpringsRestHeight) {
    struct Case {
        float mass;
        float spring;
    };
    for (const Case c : {Case{1000.0f, 35000.0f}, Case{1500.0f, 50000.0f}, Case{600.0f, 20000.0f}}) {
        ground();
        // At full extension the body would stand at 0.7 + 0.5 = 1.2, so starting at 1.3 gives a
        // short drop on to the springs.
        Object& cart = vehicle({0, 1.3f, 0}, c.mass, {2, 0.6f, 4},
                               {{"FL", {-1, -0.5f, 1.5f}, c.spring}, {"FR", {1, -0.5f, 1.5f}, c.spring},
                                {"RL", {-1, -0.5f, -1.5f}, c.spring}, {"RR", {1, -0.5f, -1.5f}, c.spring}});
        steps(250);
        // The wheels are placed symmetrically, so each carries a quarter of the weight: 1000 *
        // 9.81 / 4 / 35000 is about 0.070, which gives a rest height near 1.130.
        const float compression = c.mass * kG / 4.0f / c.spring;
        const float rest = 0.4f + 0.3f - compression + 0.5f;  // radius + extended travel - sag + wheel top offset
        EXPECT_NEAR(cart.transform().position().y, rest, 2e-3f) << "mass " << c.mass;
        EXPECT_NEAR(body(cart).velocity().y, 0.0f, 1e-3f);
        for (const char* n : {"FL", "FR", "RL", "RR"}) {
            auto* w = cart.find(n)->getComponent<WheelCollider>();
            EXPECT_TRUE(w->isGrounded());
            EXPECT_NEAR(w->compression(), compression, 2e-3f) << n;
        }
        EXPECT_NEAR(cart.transform().position().x, 0.0f, 1e-3f);
        EXPECT_NEAR(cart.transform().position().z, 0.0f, 1e-3f);
        world.destroy(cart);
        world.destroy(*world.find("Ground"));
        steps(1);
    }
}

TEST_F(WheelTest, APlaneOnThreeWheelsSitsLevelAndRollsStraight) {
    // Nose wheel 2.5 ahead of the centre of mass, mains 0.5 behind: the nose carries 1/6 of the
    // weight. With equal springs it sits nose-up by the sag difference; with springs matched to the
    // loads it sits level.
    struct Case {
        float noseSpring;
        float expectPitch;  // degrees, nose up positive
    };
    const float k = 60000.0f;
    const float m = 1000.0f;
    // The nose sags 1635 / 60000 = 0.027 and each main 4087.5 / 60000 = 0.068. Over the 3.0
    // wheelbase that difference is about 0.78 degrees nose up. At 0.4 k the nose also sags 0.068,
    // hence a pitch of 0.
    const float sagNose = m * kG / 6.0f / k, sagMain = m * kG * 5.0f / 12.0f / k;
    const Case cases[] = {
        {k, glm::degrees(std::atan((sagMain - sagNose) / 3.0f))},
        {k * 0.4f, 0.0f},
    };
    for (const Case& c : cases) {
        Object& runway = staticBox("Runway", {0, -0.5f, 400}, {45, 1, 2000}, "Ground");
        Object& plane = vehicle({0, 1.8f, 0}, m, {1.5f, 1.5f, 8},
                                {{"Nose", {0, -1.2f, 2.5f}, c.noseSpring}, {"Left", {-1.5f, -1.2f, -0.5f}, k},
                                 {"Right", {1.5f, -1.2f, -0.5f}, k}});
        auto& thrust = plane.addComponent<Thruster>();
        steps(250);  // 5 s at rest
        EXPECT_NEAR(pitchDegrees(plane), c.expectPitch, 0.1f) << "nose spring " << c.noseSpring;
        EXPECT_NEAR(rollDegrees(plane), 0.0f, 0.01f);
        const glm::vec3 rest = plane.transform().position();
        steps(250);  // and 5 s more: no creep, no sinking
        EXPECT_NEAR(glm::length(plane.transform().position() - rest), 0.0f, 1e-3f);
        EXPECT_NEAR(pitchDegrees(plane), c.expectPitch, 0.1f);

        // Full thrust for 10 s: it rolls down the runway without turning or drifting sideways.
        thrust.force = 4000.0f;
        steps(500);
        const float speed = body(plane).velocity().z;
        // 4000 N on 1000 kg for 10 s gives 40 m/s without losses, which is also the upper bound
        // below.
        EXPECT_GT(speed, 30.0f);  // 4 m/s² minus a little rolling resistance
        EXPECT_LT(speed, 40.0f);
        EXPECT_NEAR(plane.transform().position().x, 0.0f, 0.01f);
        EXPECT_NEAR(headingDegrees(plane), 0.0f, 0.05f);
        EXPECT_NEAR(rollDegrees(plane), 0.0f, 0.05f);
        EXPECT_NEAR(pitchDegrees(plane), c.expectPitch, 0.5f);
        for (const char* n : {"Nose", "Left", "Right"}) {
            WheelHit hit;
            auto* w = plane.find(n)->getComponent<WheelCollider>();
            // A fatal check, because hit.collider is dereferenced on the next line.
            ASSERT_TRUE(w->groundHit(hit)) << n;
            EXPECT_EQ(hit.collider->object().tag, "Ground");
            EXPECT_GT(w->rpm(), 0.0f);
        }
        world.destroy(plane);
        world.destroy(runway);
        steps(1);
    }
}

TEST_F(WheelTest, SteeringTurnsAndBrakesStop) {
    ground();
    const float k = 50000.0f;
    Object& car = vehicle({0, 1.3f, 0}, 1000.0f, {2, 0.6f, 4},
                          {{"FL", {-1, -0.5f, 1.5f}, k}, {"FR", {1, -0.5f, 1.5f}, k},
                           {"RL", {-1, -0.5f, -1.5f}, k}, {"RR", {1, -0.5f, -1.5f}, k}});
    steps(50);
    body(car).setVelocity({0, 0, 10});
    // Only the front pair steers, and nothing drives the car: it coasts on the velocity set above.
    for (const char* n : {"FL", "FR"}) car.find(n)->getComponent<WheelCollider>()->steerAngle = 15.0f;
    steps(50);
    // Without slip, a 3.0 wheelbase at 15 degrees turns on a radius of about 11.2, so 10 m/s for
    // one second would give some 51 degrees. The bound leaves room for tyre slip.
    EXPECT_GT(headingDegrees(car), 20.0f);  // turned right
    EXPECT_GT(car.transform().position().x, 0.5f);
    for (const char* n : {"FL", "FR"}) car.find(n)->getComponent<WheelCollider>()->steerAngle = 0.0f;
    // The car no longer points along +z, so speed is taken as the vector's length.
    const float before = glm::length(body(car).velocity());
    EXPECT_GT(before, 7.0f);  // rolling resistance is small
    for (const char* n : {"FL", "FR", "RL", "RR"}) car.find(n)->getComponent<WheelCollider>()->brakeTorque = 3000.0f;
    steps(100);
    EXPECT_LT(glm::length(body(car).velocity()), 0.05f);
}

TEST_F(WheelTest, AirborneWheelsReportNothing) {
    ground();
    Object& cart = vehicle({0, 20, 0}, 500.0f, {2, 0.6f, 4}, {{"W", {0, -0.5f, 0}, 20000.0f}});
    auto* w = cart.find("W")->getComponent<WheelCollider>();
    steps(1);
    WheelHit hit;
    EXPECT_FALSE(w->isGrounded());
    EXPECT_FALSE(w->groundHit(hit));
    EXPECT_EQ(w->attachedRigidBody(), cart.getComponent<RigidBody>());
    glm::vec3 pos;
    glm::quat rot;
    w->worldPose(pos, rot);
    // The cart is already falling, so the wheel is compared with its current height: 0.5 down to
    // the wheel top, then the full 0.3 of travel.
    EXPECT_NEAR(pos.y, cart.transform().position().y - 0.5f - 0.3f, 1e-3f);  // fully extended
}
