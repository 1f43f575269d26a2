#include "game/cameras/CameraMultiTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void expectNear(glm::vec3 got, glm::vec3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

class CameraMultiTargetTest : public ::testing::Test {
protected:
    sky::World world;
    sky::RenderSystem& render = world.addSystem(std::make_unique<sky::RenderSystem>(world));
    sky::Object& plane = world.createObject("Plane");
    sky::Object& rig = world.createObject("oribitCam");
    sky::Object& camObj = world.createObject("Camera", &rig);
    sky::Camera& lens = camObj.addComponent<sky::Camera>();
    CameraMultiTarget* cam = nullptr;

    // Adds the component the way content does: fields first, then the object comes to life.
    CameraMultiTarget& makeCam() {
        rig.setActive(false);
        cam = &camObj.addComponent<CameraMultiTarget>();
        cam->Targets = {sky::Ref<sky::Object>(plane)};
        rig.setActive(true);
        return *cam;
    }
    void frame() { world.frame(kFrame); }
    float tanHalfV() const { return std::tan(glm::radians(lens.fieldOfView) * 0.5f); }
    float tanHalfH() const { return tanHalfV() * lens.aspect(); }
};

// One target: the camera stands behind it along the viewing direction at the distance the margins
// need, shifted by half the margin differences.
TEST_F(CameraMultiTargetTest, SingleTargetDistanceAndShift) {
    struct Case {
        float fov, pitch, planeYaw, left, right, down;
        glm::vec3 at;
    };
    const Case cases[] = {
        {60, 0, 0, 0, 0, 0, {0, 0, 0}},          // margins 10 up / 0 down decide
        {60, 15, 30, 4, 4, 6, {100, 20, -50}},    // vertical margins decide
        {40, 10, -120, 30, 20, 2, {5, 300, 7}},   // horizontal margins decide
        {90, -5, 170, 0, 12, 10, {-3, 1, 2}},
    };
    makeCam();
    cam->MoveSmoothTime = 1e-5f;  // arrive in one frame
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fov " << c.fov << " yaw " << c.planeYaw);
        lens.fieldOfView = c.fov;
        cam->Pitch = c.pitch;
        cam->PaddingLeft = c.left;
        cam->PaddingRight = c.right;
        cam->PaddingDown = c.down;
        plane.transform().setPosition(c.at);
        plane.transform().setEulerAngles({0, c.planeYaw, 0});
        cam->lerp = false;  // plain following: Yaw is the plane's heading, the upper margin 10

        const auto goal = cam->TargetPositionAndRotation(cam->Targets);
        EXPECT_NEAR(cam->Yaw, sky::math::wrapAngle180(c.planeYaw), 1e-3f);
        EXPECT_EQ(cam->PaddingUp, 10.0f);
        const float up = 10.0f;
        const float d = std::max((up + c.down) / (2 * tanHalfV()), (c.left + c.right) / (2 * tanHalfH()));
        const glm::quat r = sky::math::fromEuler({c.pitch, c.planeYaw, 0});
        const glm::vec3 want = c.at + r * glm::vec3((c.right - c.left) / 2, (up - c.down) / 2, -d);
        expectNear(goal.Position, want);
        EXPECT_NEAR(sky::math::angle(goal.Rotation, r), 0.0f, 0.05f);

        frame();
        frame();  // the tiny smoothing time leaves a trace of a long jump after one frame
        expectNear(camObj.transform().position(), want, 1e-3f);
        EXPECT_NEAR(sky::math::angle(camObj.transform().rotation(), r), 0.0f, 0.05f);
    }
}

// Several targets: each one is in view and the tightest touches an edge (no margins).
TEST_F(CameraMultiTargetTest, SeveralTargetsAllFitTheView) {
    sky::Object& second = world.createObject("Second");
    sky::Object& third = world.createObject("Third");
    makeCam();
    cam->Pitch = 20;
    // Hold the view where it is: the preset equals the current values.
    cam->LerpCamExternally = true;
    cam->externalLerpSpeed = 0;
    cam->PaddingUp = 0;

    struct Case {
        glm::vec3 a, b, c;
    };
    const Case cases[] = {
        {{0, 0, 0}, {40, 0, 0}, {-10, 5, 30}},
        {{0, 50, 0}, {0, 0, 0}, {0, 0, 200}},  // tall and deep
        {{-300, 0, 10}, {300, 10, -10}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        plane.transform().setPosition(c.a);
        second.transform().setPosition(c.b);
        third.transform().setPosition(c.c);
        cam->SetTargets({plane, second, third});
        const auto goal = cam->TargetPositionAndRotation(*cam->_targets);
        camObj.transform().setPositionAndRotation(goal.Position, goal.Rotation);
        float edge = 1.0f;
        for (const glm::vec3 p : {c.a, c.b, c.c}) {
            const glm::vec3 v = lens.worldToViewportPoint(p);
            EXPECT_GT(v.z, 0.0f);
            EXPECT_GE(v.x, -1e-4f);
            EXPECT_LE(v.x, 1.0f + 1e-4f);
            EXPECT_GE(v.y, -1e-4f);
            EXPECT_LE(v.y, 1.0f + 1e-4f);
            edge = std::min({edge, v.x, 1 - v.x, v.y, 1 - v.y});
        }
        EXPECT_NEAR(edge, 0.0f, 1e-3f);
    }

    // A target that is gone is skipped; an empty first element holds the camera where it is.
    plane.transform().setPosition({0, 0, 0});
    second.transform().setPosition({20, 0, 0});
    cam->SetTargets({plane, second});
    const auto pair = cam->TargetPositionAndRotation(*cam->_targets);
    cam->SetTargets({plane, second, third});
    world.destroy(third);
    frame();
    const auto withGone = cam->TargetPositionAndRotation(*cam->_targets);
    expectNear(withGone.Position, pair.Position, 1e-4f);

    cam->SetTargets({sky::Ref<sky::Object>(), second});
    const glm::vec3 held = camObj.transform().position();
    frame();
    expectNear(camObj.transform().position(), held, 1e-6f);
}

// Activation starts a return to the heading; writes to Targets[0] after activation are seen; with
// no list (a crash) or an empty first element the camera holds its pose.
TEST_F(CameraMultiTargetTest, ActivationFollowsTargetsAndHoldsWithoutThem) {
    plane.transform().setEulerAngles({0, 40, 0});
    makeCam();
    EXPECT_TRUE(cam->lerp);
    EXPECT_EQ(cam->Yaw, 0.0f);
    EXPECT_EQ(cam->_targets, &cam->Targets);
    frame();
    EXPECT_NEAR(cam->Yaw, 5.0f, 1e-4f);

    sky::Object& other = world.createObject("Other");
    other.transform().setPosition({500, 0, 0});
    cam->Targets[0] = other;  // the gameplay controller swaps the plane in place
    cam->MoveSmoothTime = 1e-5f;
    frame();
    EXPECT_GT(camObj.transform().position().x, 400.0f);

    const glm::vec3 held = camObj.transform().position();
    cam->Targets[0].reset();  // the end of a level
    other.transform().setPosition({0, 0, 0});
    frame();
    expectNear(camObj.transform().position(), held, 1e-5f);

    cam->Targets[0] = other;
    cam->_targets = nullptr;  // the plane exploded
    frame();
    expectNear(camObj.transform().position(), held, 1e-5f);

    // The position glides: a fraction of the gap per frame with the default smoothing time.
    cam->MoveSmoothTime = 0.19f;
    cam->SetTargets({other});
    frame();
    const float gap = glm::length(camObj.transform().position() - held);
    EXPECT_GT(gap, 1.0f);
    EXPECT_LT(gap, glm::length(held - other.transform().position()));
}

// The glide smooths the framing, not the plane's motion: flying straight at any speed, from a
// crawl to the fastest quick level's, the plane keeps its distance from the camera (its size on
// screen), at 60 and at 300 frames a second.
TEST_F(CameraMultiTargetTest, FastPlaneKeepsItsSizeOnScreen) {
    makeCam();
    for (int i = 0; i < 1200; ++i) frame();
    const float still = glm::length(camObj.transform().position() - plane.transform().position());
    for (float fps : {60.0f, 300.0f})
        for (float speed : {20.0f, 225.0f, 600.0f}) {
            for (int i = 0; i < int(fps * 2.0f); ++i) {
                plane.transform().setPosition(plane.transform().position() + glm::vec3(0, 0, speed / fps));
                world.frame(1.0f / fps);
            }
            const float d = glm::length(camObj.transform().position() - plane.transform().position());
            EXPECT_NEAR(d, still, still * 0.02f) << speed << " u/s at " << fps << " fps";
        }
}

TEST_F(CameraMultiTargetTest, DragWrapsYawAroundTheHeadingAndClampsTheUpperMargin) {
    plane.transform().setEulerAngles({0, 30, 0});
    makeCam();
    cam->xRotatingSpeed = 60;  // one degree (or margin unit) per frame at full axis
    cam->yRotatingSpeed = 60;
    cam->beginDragUI();
    cam->Yaw = 209.5f;
    cam->PaddingUp = 10;
    world.input().setAxis("Mouse X", 1.0f);
    world.input().setAxis("Mouse Y", 1.0f);
    frame();
    EXPECT_NEAR(cam->Yaw, 30 - 180, 1e-3f);  // past heading + 180: to the other end of the range
    EXPECT_NEAR(cam->PaddingUp, 9.0f, 1e-3f);

    cam->Yaw = -149.5f;
    world.input().setAxis("Mouse X", -1.0f);
    frame();
    EXPECT_NEAR(cam->Yaw, 30 + 180, 1e-3f);

    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(cam->PaddingUp, 5.0f);
    world.input().setAxis("Mouse Y", -1.0f);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(cam->PaddingUp, 15.0f);
}

TEST_F(CameraMultiTargetTest, ReturnAfterDragThenFollowExactly) {
    plane.transform().setEulerAngles({0, 90, 0});
    makeCam();
    cam->lerp = false;
    cam->beginDragUI();
    cam->Yaw = 60;
    cam->PaddingUp = 14;
    cam->endDragUI();
    EXPECT_FALSE(cam->drag);
    EXPECT_TRUE(cam->lerp);
    int frames = 0;
    while (cam->lerp && frames < 100) {
        const float yaw = cam->Yaw, pad = cam->PaddingUp;
        frame();
        ++frames;
        EXPECT_LE(std::abs(cam->Yaw - yaw), 5.0f + 1e-4f);
        EXPECT_LE(std::abs(cam->PaddingUp - pad), 0.25f + 1e-5f);
    }
    EXPECT_EQ(frames, 16);  // the margin takes 4 / 0.25 frames; the yaw is back after 6
    EXPECT_EQ(cam->Yaw, 90.0f);
    plane.transform().setEulerAngles({0, 100, 0});
    frame();
    EXPECT_NEAR(cam->Yaw, 100.0f, 1e-3f);

    // Returning while the heading wraps past 180 goes the short way, not round the plane.
    plane.transform().setEulerAngles({0, 178, 0});
    cam->Yaw = 170;
    cam->lerp = true;
    frame();
    EXPECT_NEAR(cam->Yaw, 175.0f, 1e-3f);
    plane.transform().setEulerAngles({0, 182, 0});  // reads -178
    frame();
    EXPECT_NEAR(cam->Yaw, 180.0f, 1e-3f);
    frame();
    EXPECT_NEAR(std::fmod(cam->Yaw + 360.0f, 360.0f), 182.0f, 1e-3f);
    EXPECT_FALSE(cam->lerp);
}

TEST_F(CameraMultiTargetTest, ExternalPresetOverridesDragAndSteersAtATwentiethPerFrame) {
    makeCam();
    cam->lerp = false;
    cam->Yaw = 0;
    cam->PaddingUp = 10;
    cam->PaddingDown = 3;
    cam->externalYawVal = -30;
    cam->externalPadupVal = 8;
    cam->externalPadDownVal = 15;
    cam->externalLerpSpeed = 20;  // 1 per frame
    cam->LerpCamExternally = true;
    cam->drag = true;
    world.input().setAxis("Mouse X", 5.0f);
    cam->xRotatingSpeed = 100;
    frame();
    EXPECT_NEAR(cam->Yaw, -1.0f, 1e-4f);
    EXPECT_NEAR(cam->PaddingUp, 9.0f, 1e-4f);
    EXPECT_NEAR(cam->PaddingDown, 4.0f, 1e-4f);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(cam->Yaw, -30.0f);
    EXPECT_EQ(cam->PaddingUp, 8.0f);
    EXPECT_EQ(cam->PaddingDown, 15.0f);
    EXPECT_TRUE(cam->LerpCamExternally);  // nothing clears it
}

// The drag area's events start and end the drag; while the pointer the axes follow is working a
// control (here the joystick), its motion does not swing the camera.
TEST_F(CameraMultiTargetTest, DragOnAUiControlDoesNotOrbit) {
    auto& ui = world.addSystem(std::make_unique<sky::UiSystem>(world));
    sky::Object& canvas = world.createObject("Canvas");
    canvas.addComponent<sky::Canvas>();
    sky::Object& area = world.createObject("DragArea", &canvas);
    area.addComponent<sky::RectTransform>().place({0, 0}, {1280, 720}, {640, 360});
    area.addComponent<sky::Image>();
    auto& events = area.addComponent<sky::PointerEvents>();
    sky::Object& stickObj = world.createObject("Joystick", &canvas);
    stickObj.addComponent<sky::RectTransform>().place({0, 0}, {200, 200}, {200, 200});
    stickObj.addComponent<sky::Image>();
    stickObj.addComponent<sky::Joystick>();

    makeCam();
    cam->lerp = false;
    cam->xRotatingSpeed = 60;
    events.onBeginDragEvent.bind(*cam, "beginDragUI");
    events.onEndDragEvent.bind(*cam, "endDragUI");

    auto& pointers = world.input().pointers();
    // Finger 0 on the joystick, finger 1 dragging the free area.
    pointers.push_back(sky::Pointer{0, {200, 200}, true, true, false});
    pointers.push_back(sky::Pointer{1, {900, 400}, true, true, false});
    frame();
    pointers[1].position = {960, 400};
    frame();
    ASSERT_TRUE(cam->drag);
    ASSERT_TRUE(ui.pointerHeldByControl(0));

    world.input().setAxis("Mouse X", 1.0f);
    const float yaw = cam->Yaw;
    pointers[0].position = {260, 200};
    frame();
    EXPECT_EQ(cam->Yaw, yaw);

    // The joystick let go: the same motion now turns the view.
    pointers[0].down = false;
    pointers[0].released = true;
    frame();
    EXPECT_FALSE(ui.pointerHeldByControl(0));
    const float before = cam->Yaw;
    frame();
    EXPECT_NEAR(cam->Yaw, before + 60 * kFrame, 1e-4f);

    for (auto& p : pointers) {
        p.down = false;
        p.released = true;
    }
    frame();
    EXPECT_FALSE(cam->drag);
    EXPECT_EQ(cam->Yaw, 0.0f);  // the drag ended: back to the heading within one 5-degree step
    EXPECT_FALSE(cam->lerp);
}

}  // namespace
