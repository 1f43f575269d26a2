// The pilot's walking capsule (walls, ledges, slopes, its switches), the two-bone arm solver, and
// the car on its wheel colliders (gas, brake, steering, the stop command) with its follow camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "platform/camera/follow_camera.h"
#include "platform/car/car_controller.h"
#include "platform/car/car_controls.h"
#include "platform/character/arm_ik.h"
#include "platform/character/character_controller.h"

namespace {

// Runs a physics world in whole fixed steps and checks where bodies end up. The walker and car
// fixtures build on a floor whose top face is at y = 0, add a body and its input object, then run
// the world briefly so that a test starts from a settled body. A test sets input or switches,
// calls run() to let time pass, and only then reads positions or speeds. The arm and camera tests
// call solve() and snap() directly instead of waiting for frames.
struct Ground {
    sky::World world;
    sky::PhysicsWorld& physics = sky::enablePhysics(world);

    Ground() { box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }
    // The position is the box's centre, so a box standing on the floor needs y at half its height.
    sky::Object& box(const std::string& name, glm::vec3 at, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
        sky::Object& o = world.createObject(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(euler);
        o.addComponent<sky::BoxCollider>(size);
        return o;
    }
    void run(float seconds) {
        // Rounding, not truncating, keeps a step from being lost when the division lands just
        // under a whole number. Each frame is handed exactly one fixed step of time.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / world.time().fixedDeltaTime)); i < n; ++i)
            world.frame(world.time().fixedDeltaTime);
    }
};

// The world in the base is built before these members, which are created from it. Members are
// built in declaration order, so stickObject has to stay above stick: makeStick() uses it.
struct Walker : Ground {
    sky::Object& stickObject = world.createObject("Stick");
    sky::Joystick& stick = makeStick();
    sky::Object& pilot = world.createObject("Pilot");
    sky::CharacterController* walker = nullptr;

    sky::Joystick& makeStick() {
        stickObject.addComponent<sky::RectTransform>();
        return stickObject.addComponent<sky::Joystick>();
    }
    Walker() {
        pilot.layer = sky::kIgnoreRaycastLayer;
        pilot.transform().setPosition({0, 0.02f, 0});
        pilot.addComponent<sky::RigidBody>().mass = 75.0f;
        // With height 1.8 and centre 0.9 the capsule's bottom is at the pilot's origin, so at().y
        // reads as the height of the feet.
        pilot.addComponent<sky::CapsuleCollider>(0.3f, 1.8f, 1, glm::vec3(0, 0.9f, 0));
        walker = &pilot.addComponent<sky::CharacterController>();
        walker->joystick = stick;
        walker->moveSpeed = 3.0f;
        // Lets the pilot drop the last 0.02 onto the floor before a test reads anything.
        run(0.5f);
    }
    glm::vec3 at() const { return pilot.transform().position(); }
};

TEST(Walker, WalksWhereTheStickPointsAndFacesThatWay) {
    Walker w;
    auto& stick = w.stick;
    auto& pilot = w.pilot;
    auto run = [&](float s) { w.run(s); };
    auto at = [&] { return w.at(); };
    ASSERT_TRUE(stick.setStick(1.0f, 0.0f));  // right: +x with the body facing +z
    run(2.0f);
    // 3 units/s for 2 s gives 6; the tolerance leaves room for getting up to speed.
    EXPECT_NEAR(at().x, 6.0f, 0.5f);
    EXPECT_NEAR(at().z, 0.0f, 0.1f);
    // A dot product above 0.99 means facing within about 8 degrees of +x.
    EXPECT_GT(glm::dot(pilot.transform().forward(), glm::vec3(1, 0, 0)), 0.99f);
    stick.releaseStick();
    // The half second is for coming to rest; drift is measured only over the second after it.
    run(0.5f);
    const glm::vec3 stopped = at();
    run(1.0f);
    EXPECT_LT(glm::distance(stopped, at()), 0.02f);
    EXPECT_TRUE(w.walker->isGrounded());
}

TEST(Walker, WallsStopItLedgesUpToTheStepHeightDoNot) {
    struct Case {
        const char* what;
        float height;     // of the block ahead
        bool climbs;
    } cases[] = {{"kerb", 0.2f, true}, {"step", 0.33f, true}, {"wall", 1.5f, false}, {"high ledge", 0.6f, false}};
    for (const Case& c : cases) {
        Walker w;
        // The block is 20 long and centred at z = 12, so its near face is at z = 2. Its centre is
        // at half its height, which puts the top at c.height.
        w.box("Block", {0, c.height * 0.5f, 12.0f}, {6, c.height, 20});
        ASSERT_TRUE(w.stick.setStick(0.0f, 1.0f));
        w.run(3.0f);
        if (c.climbs) {
            // Three seconds of free walking would cover about 9 units, so passing z = 3 shows the
            // pilot got over the face at z = 2, and y shows it stands on top.
            EXPECT_GT(w.at().z, 3.0f) << c.what;
            EXPECT_NEAR(w.at().y, c.height, 0.1f) << c.what;
        } else {
            // Blocked, the pilot's centre stays short of the face at z = 2, and its feet stay near
            // the floor.
            EXPECT_LT(w.at().z, 2.0f) << c.what;
            EXPECT_LT(w.at().y, 0.1f) << c.what;
        }
    }
}

TEST(Walker, WalksUpGentleSlopesNotSteepOnes) {
    for (float slope : {15.0f, 60.0f}) {
        Walker w;
        // A ramp rising toward +z from z = 2.
        const float len = 10.0f;
        const float a = glm::radians(slope);
        // The centre is half the length up the incline, less half the thickness, so the low edge
        // of the top face meets the floor at y = 0, close to z = 2. Without the cosine term that
        // edge would be a small ledge.
        w.box("Ramp", {0, std::sin(a) * len * 0.5f - std::cos(a) * 0.25f, 2.0f + std::cos(a) * len * 0.5f}, {6, 0.5f, len},
              {-slope, 0, 0});
        ASSERT_TRUE(w.stick.setStick(0.0f, 1.0f));
        w.run(3.0f);
        // The controller's own limit picks the expectation. At 15 degrees, roughly 7 units of ramp
        // raise the pilot nearly 2, well over the 1.0 asked for.
        if (slope < w.walker->maxSlope) EXPECT_GT(w.at().y, 1.0f) << slope;
        else EXPECT_LT(w.at().y, 0.6f) << slope;
    }
}

TEST(Walker, SwitchesOffLeaveItToBeCarried) {
    Walker w;
    auto* walker = w.walker;
    auto& pilot = w.pilot;
    auto run = [&](float s) { w.run(s); };
    auto at = [&] { return w.at(); };
    walker->setGravity(false);
    walker->setColliderEnabled(false);
    walker->setKinematic(true);
    walker->setEnabled(false);
    // Placed in mid-air: if gravity still acted, a second of frames would show it at once.
    pilot.transform().setPosition({3, 5, 3});
    run(1.0f);
    EXPECT_NEAR(at().y, 5.0f, 1e-3f);  // no gravity, no stick
    walker->setKinematic(false);
    walker->setGravity(true);
    walker->setColliderEnabled(true);
    walker->setEnabled(true);
    // A fall of 5 units takes about a second at ordinary gravity, which leaves another to settle.
    run(2.0f);
    EXPECT_NEAR(at().y, 0.0f, 0.05f);
}

TEST(ArmIK, TheHandReachesWhatItCanAndPointsAtWhatItCannot) {
    sky::World world;
    sky::Object& shoulder = world.createObject("Shoulder");
    shoulder.transform().setPosition({0, 1.5f, 0});
    // Each joint is a child of the one before and hangs 0.3 below it, so turning the shoulder
    // carries the whole arm, and full reach is 0.6.
    sky::Object& elbow = world.createObject("Elbow", &shoulder);
    elbow.transform().setLocalPosition({0, -0.3f, 0});
    sky::Object& hand = world.createObject("Hand", &elbow);
    hand.transform().setLocalPosition({0, -0.3f, 0});
    sky::Object& target = world.createObject("Target");
    sky::Object& hint = world.createObject("Hint");
    hint.transform().setPosition({0, 1.0f, -1.0f});
    auto& ik = shoulder.addComponent<sky::ArmIK>();
    ik.target = target;
    ik.elbow = hint;
    target.transform().setPosition({0, 1.3f, 0.4f});  // 0.45 away: the elbow bends
    ik.solve();
    EXPECT_LT(glm::distance(hand.transform().position(), target.transform().position()), 0.01f);
    // The line from shoulder to target has its middle at z = 0.2; an elbow below that has bent to
    // the hint's side.
    EXPECT_LT(elbow.transform().position().z, 0.2f);  // bent toward the hint's side (back)
    // The bone keeps its length: the solver may turn joints but not stretch the arm.
    EXPECT_NEAR(glm::distance(shoulder.transform().position(), elbow.transform().position()), 0.3f, 1e-4f);
    target.transform().setPosition({0, 1.5f, 3.0f});  // out of reach: straight at it
    ik.solve();
    // The target is level with the shoulder, so the straight arm ends 0.6 ahead at the same
    // height.
    EXPECT_NEAR(hand.transform().position().z, 0.6f, 0.01f);
    EXPECT_NEAR(hand.transform().position().y, 1.5f, 0.01f);
    ik.setEnabled(false);  // off: back to the resting arm
    // No solve() or frame comes between, so switching off must itself restore the pose: 1.5 - 0.3
    // - 0.3 = 0.9.
    EXPECT_NEAR(hand.transform().position().y, 0.9f, 1e-4f);
}

// The controls exist before the constructor body runs, which hands them to the controller.
struct Car : Ground {
    sky::Object& car = world.createObject("Car");
    sky::Object& pad = world.createObject("Controls");
    sky::CarControls& controls = pad.addComponent<sky::CarControls>();
    sky::CarController* drive = nullptr;

    Car() {
        car.transform().setPosition({0, 0.05f, 0});
        auto& rb = car.addComponent<sky::RigidBody>();
        rb.mass = 1000.0f;
        // Lower than the box's centre at 0.95, which makes the car harder to tip in turns.
        rb.centerOfMass = {0, 0.5f, 0};
        rb.angularDrag = 0.8f;
        car.addComponent<sky::BoxCollider>(glm::vec3(1.8f, 1.0f, 3.9f), glm::vec3(0, 0.95f, 0));
        drive = &car.addComponent<sky::CarController>();
        const glm::vec3 hubs[4] = {{-0.78f, 0, 1.3f}, {0.78f, 0, 1.3f}, {-0.78f, 0, -1.3f}, {0.78f, 0, -1.3f}};
        for (const glm::vec3& h : hubs) {
            sky::Object& w = world.createObject("Wheel", &car);
            // The mount height 0.56 is the suspension travel 0.22 plus the radius 0.34, so a fully
            // extended wheel reaches down to the car's origin.
            w.transform().setLocalPosition(h + glm::vec3(0, 0.56f, 0));
            auto& wc = w.addComponent<sky::WheelCollider>();
            wc.radius = 0.34f;
            wc.suspensionDistance = 0.22f;
            wc.spring = 32000.0f;
            wc.damper = 3200.0f;
            drive->wheels.emplace_back(wc);
        }
        drive->maxMotorTorque = 700.0f;
        drive->maxBrakeTorque = 2500.0f;
        drive->topSpeed = 20.0f;
        drive->controls = controls;
        run(1.0f);
    }
};

TEST(Car, GasBrakeSteerAndTheStopCommand) {
    Car c;
    auto& controls = c.controls;
    auto* drive = c.drive;
    auto& car = c.car;
    auto run = [&](float s) { c.run(s); };
    controls.press("Gas");
    run(4.0f);
    const float fast = drive->forwardSpeed();
    EXPECT_GT(fast, 6.0f);
    EXPECT_LE(fast, drive->topSpeed + 0.5f);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 0.5f);  // straight on
    // Gas is still held, so the car steers under power.
    controls.press("Right");
    run(1.5f);
    EXPECT_GT(car.transform().position().x, 1.0f);  // turned right (+x)
    controls.release("Right");
    controls.release("Gas");
    controls.press("Brake");
    float braking = 0.0f;
    // Stops at reverseBelow, since past that point the same pedal starts to reverse. The 5 s cap
    // ends the loop if the car never slows.
    while (drive->forwardSpeed() > drive->reverseBelow && braking < 5.0f) {
        run(0.1f);
        braking += 0.1f;
    }
    EXPECT_LT(braking, 2.5f);  // from about 17 units/s
    run(1.0f);
    EXPECT_LT(drive->forwardSpeed(), -1.0f);  // held at a standstill, the brake pedal reverses
    EXPECT_GE(drive->forwardSpeed(), -drive->reverseSpeed - 0.5f);
    controls.release("Brake");
    drive->StopVehicle();
    // The car was reversing at over 1 unit/s, so the stop has to act almost at once, not through
    // gradual braking.
    run(0.02f);
    EXPECT_LT(glm::length(car.getComponent<sky::RigidBody>()->velocity()), 0.3f);
    // Disabled: parked with the brakes on, the pedals do nothing.
    drive->setEnabled(false);
    controls.press("Gas");
    run(2.0f);
    EXPECT_LT(std::abs(drive->forwardSpeed()), 0.2f);
}

// A car on its roof or side once stayed there for good (no pedal moves it): at rest and tipped
// for a few seconds while driven, it is put back on its wheels, nose the way it pointed.
TEST(Car, OnItsRoofOrSideItIsPutBackOnItsWheels) {
    struct Case {
        const char* name;
        glm::vec3 euler;  // degrees
    };
    const Case cases[] = {{"roof", {0, 40, 180}}, {"side", {0, 40, 90}}, {"nose down", {90, 40, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car car;
        auto* body = car.car.getComponent<sky::RigidBody>();
        body->setPosition({0, 2.0f, 0});
        // The table is in degrees, while the quaternion constructor takes radians.
        body->setRotation(glm::quat(glm::radians(c.euler)));
        car.controls.press("Gas");
        // Time to fall from y = 2 and come to rest; the gas stays held from here on, as righting
        // needs the car to be driven.
        car.run(1.5f);
        EXPECT_TRUE(car.drive->tipped());
        car.run(car.drive->rightAfterSeconds);
        EXPECT_FALSE(car.drive->tipped());
        // Above 0.95 means upright to within about 18 degrees.
        EXPECT_GT(glm::dot(car.car.transform().up(), glm::vec3(0, 1, 0)), 0.95f);
        // It drives off again, and stays on its wheels.
        const glm::vec3 before = car.car.transform().position();
        car.run(2.0f);
        EXPECT_GT(glm::distance(car.car.transform().position(), before), 2.0f);
        EXPECT_FALSE(car.drive->tipped());
    }
    // Upright on a slope short of the tipped angle, nothing happens.
    Car level;
    level.run(5.0f);
    EXPECT_FALSE(level.drive->tipped());
}

TEST(Car, TheFollowCameraSitsBehindAndLooksAtIt) {
    Car c;
    auto& car = c.car;
    sky::Object& rig = c.world.createObject("Rig");
    auto& cam = rig.addComponent<sky::FollowCamera>();
    cam.target = car;
    // Puts the camera in place at once, so no frame is needed before reading it.
    cam.snap();
    const glm::vec3 behind = car.transform().position() - car.transform().forward() * cam.distance;
    EXPECT_NEAR(rig.transform().position().z, behind.z, 1e-3f);
    EXPECT_NEAR(rig.transform().position().y, car.transform().position().y + cam.height, 1e-3f);
    // Above 0.8 allows up to about 37 degrees off, room for the camera to look down at the car
    // from its height.
    EXPECT_GT(glm::dot(rig.transform().forward(), car.transform().forward()), 0.8f);
}

}  // namespace
