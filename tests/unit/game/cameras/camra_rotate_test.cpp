/*
 * Exercises a camera that circles a pinned plane at a yaw, a pitch and a distance, checking where
 * it ends up after a known number of physics steps. The fixture owns one world with the plane and
 * the camera object, and open() takes the camera through its setup before each test steps it.
 * After that, tests write the orbit fields or input axes directly, advance the world, and compare
 * the camera's transform with the plane's.
 */
#include "game/cameras/CamraRotate.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

class CamraRotateTest : public ::testing::Test {
protected:
    sky::World world;
    sky::Object& plane = world.createObject("DisplayPlane");
    sky::Object& camObj = world.createObject("dummyPlaneCam");

    CamraRotateTest() { plane.transform().setPosition({10, 1, 20}); }

    // Opens the showroom the way the plane selection does.
    CamraRotate& open(float dist) {
        camObj.setActive(false);
        auto& rot = camObj.addComponent<CamraRotate>();
        rot.setEnabled(false);
        // These calls run while the component is disabled, and the distance and its limits are set
        // before startLerp(). The restart in the first test keeps the same order.
        rot.adjustCam();
        rot.distance = dist;
        rot.distanceMin = 5;
        rot.distanceMax = 60;
        rot.startLerp();
        rot.pinPoint = plane;
        rot.setEnabled(true);
        camObj.setActive(true);
        return rot;
    }
    void step() { world.frame(world.time().fixedDeltaTime); }  // one physics step per frame
    float range() const { return glm::length(camObj.transform().position() - plane.transform().position()); }
};

TEST_F(CamraRotateTest, StartsBesideThePlaneAndZoomsOutInAThirdOfASecond) {
    plane.transform().setEulerAngles({0, 30, 0});
    CamraRotate& rot = open(25.0f);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_NEAR(rot.x, 130.0f, 1e-3f);  // the plane's yaw + 100
    EXPECT_NEAR(rot.y, 7.0f, 1e-3f);    // its pitch + 7
    EXPECT_NEAR(range(), 25.0f, 1e-3f);

    // Chosen again: 20 units closer, back out at 60 units/s.
    rot.setEnabled(false);
    rot.adjustCam();
    rot.distance = 25.0f;
    rot.startLerp();
    rot.setEnabled(true);
    // The zoom starts at 5 and has 20 units to cover in a third of a second, hence 60 units/s or
    // 1.2 per 0.02 s step. Sixteen steps reach 24.2; the seventeenth would give 25.4 and must stop
    // at 25.
    EXPECT_NEAR(rot.lerpSpeed, 60.0f, 1e-4f);
    const long long first = world.time().stepCount;
    while (world.time().stepCount - first < 16) step();
    EXPECT_NEAR(range(), 5.0f + 16 * 0.02f * 60.0f, 1e-3f);
    step();
    EXPECT_NEAR(range(), 25.0f, 1e-3f);  // 17 steps: a third of a second
    step();
    EXPECT_NEAR(range(), 25.0f, 1e-3f);
    EXPECT_EQ(rot.distanceMax, 60.0f);  // kept for the selection screen, not applied
}

TEST_F(CamraRotateTest, PitchIsWrappedThenClampedAndTheCameraLooksAtThePlane) {
    CamraRotate& rot = open(30.0f);
    step();
    struct Case {
        float y, want;
    };
    // 100 is cut to 80, -400 wraps to -40 and is then cut to -20, and 370 wraps to 10. Clamping
    // first would turn 370 into 80.
    const Case cases[] = {{100, 80}, {-10, -10}, {-400, -20}, {370, 10}, {45, 45}};
    for (const Case& c : cases) {
        rot.y = c.y;
        step();
        EXPECT_NEAR(rot.y, c.want, 1e-4f) << c.y;
        const glm::vec3 toPlane = glm::normalize(plane.transform().position() - camObj.transform().position());
        EXPECT_GT(glm::dot(camObj.transform().forward(), toPlane), 0.9999f);
        // Above the plane for a positive pitch, below for a negative one.
        EXPECT_GT((camObj.transform().position().y - plane.transform().position().y) * c.want, 0.0f);
    }
}

TEST_F(CamraRotateTest, DragUsesRealTimeSoItTurnsWhilePausedButNotOnAControl) {
    auto& ui = world.addSystem(std::make_unique<sky::UiSystem>(world));
    CamraRotate& rot = open(25.0f);
    step();
    world.time().timeScale = 0.0f;
    world.input().setAxis("Mouse X", 1.0f);
    world.input().setAxis("Mouse Y", 1.0f);
    world.frame(0.1f);  // unscaled frame time 0.1 s
    const float x0 = rot.x, y0 = rot.y;
    rot.Rotate();
    // Yaw gains 0.1 * 60 * 5 = 30 degrees and pitch loses 0.1 * 2.4 * 50 = 12. The distance of 25
    // scales the yaw only.
    EXPECT_NEAR(rot.x - x0, 0.1f * (120 * 25 * 0.02f) * 5, 1e-3f);
    EXPECT_NEAR(rot.y - y0, 0.1f * (120 * 0.02f) * -50, 1e-3f);

    // A finger holding a button: its motion is the button's.
    sky::Object& canvas = world.createObject("Canvas");
    canvas.addComponent<sky::Canvas>();
    sky::Object& btn = world.createObject("Play", &canvas);
    btn.addComponent<sky::RectTransform>().place({0, 0}, {200, 100}, {640, 100});
    btn.addComponent<sky::Image>();
    btn.addComponent<sky::Button>();
    world.input().pointers().push_back(sky::Pointer{0, {640, 100}, true, true, false});
    world.frame(0.1f);
    ASSERT_TRUE(ui.pointerHeldByControl(0));
    // Both mouse axes still read 1, so an unchanged yaw can only come from the held button.
    const float x1 = rot.x;
    rot.Rotate();
    EXPECT_EQ(rot.x, x1);
}

TEST_F(CamraRotateTest, ARigidBodyOnTheCameraGetsItsRotationFrozen) {
    sky::enablePhysics(world);
    auto& body = camObj.addComponent<sky::RigidBody>();
    body.useGravity = false;
    // A constraint set beforehand shows that the rotation freeze is added to the mask and does not
    // replace it.
    body.constraints = sky::Freeze::PositionY;
    open(25.0f);
    step();
    EXPECT_TRUE(sky::has(body.constraints, sky::Freeze::Rotation));
    EXPECT_TRUE(sky::has(body.constraints, sky::Freeze::PositionY));
}

}  // namespace
