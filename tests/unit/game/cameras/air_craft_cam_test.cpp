// The chase camera: following behind, zoom limits, obstruction, looking up its target, and the
// player's switch between it and the orbit camera.
#include "game/cameras/AirCraftCam.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/cameras/ChaseCamSwitch.h"
#include "game/gameplay/GameManager.h"

namespace {

// Runs the chase camera through simulated frames of 1/60 s and checks the pose and distances it
// reaches. Most tests share a fixture holding a world with physics, a plane and a camera object.
// Each of them builds the camera with make(), moves the plane or feeds an input axis, then
// advances frames, because the camera's results are read only after the world has run. The last
// test builds its own world, where GameManager state and the player's pick together decide which
// of two lenses has the screen.
constexpr float kFrame = 1.0f / 60.0f;

class ChaseCam : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised from it in declaration
    // order.
    sky::World world;
    sky::PhysicsWorld& physics = sky::enablePhysics(world);
    sky::Object& plane = world.createObject("Plane");
    sky::Object& camObj = world.createObject("ChaseCamera");
    // Null until make() runs, and aim() dereferences it, so make() has to come first in a test.
    AirCraftCam* cam = nullptr;

    // The object is inactive while the component is added, so target and lock are already set when
    // activation happens.
    AirCraftCam& make(bool lock = true) {
        camObj.setActive(false);
        cam = &camObj.addComponent<AirCraftCam>();
        cam->target = &plane;
        cam->lockToRearOfTarget = lock;
        camObj.setActive(true);
        return *cam;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
    // The height is added along world up, so the aim point does not swing sideways when the plane
    // banks or loops.
    glm::vec3 aim() const { return plane.transform().position() + glm::vec3(0, cam->targetHeight, 0); }
};

TEST_F(ChaseCam, SettlesBehindTheTargetAtItsDistance) {
    // Heading 90 makes forward +x, so the wanted spot is 12 units toward -x; a camera that ignored
    // the heading would end up on the -z side.
    plane.transform().setEulerAngles({0, 90, 0});
    make();
    frames(300);
    const glm::vec3 want = aim() - sky::math::forward(plane.transform().rotation()) * 12.0f;
    EXPECT_NEAR(glm::distance(camObj.transform().position(), want), 0.0f, 0.05f);
    EXPECT_NEAR(cam->currentDistance, 12.0f, 1e-3);
}

TEST_F(ChaseCam, DistanceStaysWithinItsLimitsWhateverTheScroll) {
    make();
    // The axis is never reset, so each value pushes for 120 frames in a row. -50 comes last, which
    // is why the far limit is expected after the loop.
    for (float scroll : {50.0f, -50.0f}) {
        world.input().setAxis("Mouse ScrollWheel", scroll);
        frames(120);
        EXPECT_GE(cam->desiredDistance, 0.6f);
        EXPECT_LE(cam->desiredDistance, 20.0f);
        EXPECT_GE(cam->currentDistance, 0.6f - 1e-4f);
        EXPECT_LE(cam->currentDistance, 20.0f + 1e-4f);
    }
    EXPECT_NEAR(cam->desiredDistance, 20.0f, 1e-4) << "scrolling back moves out to the far limit";
}

// A wall 6 m behind the aim point: in at once to 4 m; once it goes, out again at the zoom rate.
TEST_F(ChaseCam, ObstructionSnapsInAndClearsGently) {
    make();
    frames(120);
    sky::Object& wall = world.createObject("Wall");
    // The box is 1 deep and centred 6.5 behind the aim point, so its near face is at 6.5 - 0.5 =
    // 6.
    wall.transform().setPosition(aim() + glm::vec3(0, 0, -6.5f));
    wall.addComponent<sky::BoxCollider>(glm::vec3(20, 20, 1));
    // A single frame is the point here: an eased approach from 12 would not be at 4 yet.
    frames(1);
    EXPECT_NEAR(cam->currentDistance, 4.0f, 0.05f) << "hit at 6 m, less the 2 m gap";
    world.destroy(wall);
    frames(2);
    const float after = cam->currentDistance;
    EXPECT_LT(after, 5.0f) << "eases out, does not jump";
    frames(300);
    EXPECT_NEAR(cam->currentDistance, 12.0f, 0.05f);
}

TEST_F(ChaseCam, TheTargetsOwnCollidersNeverObstruct) {
    // 30 long and centred on the plane, the box reaches 15 behind it, past the camera's 12, so it
    // would block the view if it counted.
    sky::Object& body = world.createObject("Colliders", &plane);
    body.addComponent<sky::BoxCollider>(glm::vec3(4, 4, 30));
    make();
    frames(120);
    EXPECT_NEAR(cam->currentDistance, 12.0f, 0.05f);
}

TEST_F(ChaseCam, LoopingTargetIsFollowedRoundTheFullCircle) {
    make();
    frames(60);
    // 72 steps of 5 degrees make 360, passing straight up and upside down, where Euler angles jump
    // although the rotation is continuous.
    for (int step = 0; step <= 72; ++step) {
        plane.transform().setRotation(sky::math::fromEuler({-5.0f * step, 0, 0}));
        frames(30);
        const glm::vec3 look = sky::math::forward(camObj.transform().rotation());
        const glm::vec3 nose = sky::math::forward(plane.transform().rotation());
        // A dot product of 0.95 allows the view to lag the nose by about 18 degrees.
        EXPECT_GT(glm::dot(look, nose), 0.95f) << "at pitch " << -5 * step;
    }
}

// Unlocked, one touch of the stick starts the turn behind, and it goes on until every axis is in
// line (pitch and roll agreeing already must not stop the yaw).
TEST_F(ChaseCam, TurningBehindGoesOnWhileAnyAxisDiffers) {
    make(false);
    plane.transform().setEulerAngles({0, 120, 0});
    world.input().setAxis("Horizontal", 1.0f);
    frames(1);
    // The stick is released after one frame, so the remaining turn has to be carried by
    // rotateBehind alone.
    world.input().setAxis("Horizontal", 0.0f);
    EXPECT_TRUE(cam->rotateBehind);
    frames(600);
    EXPECT_NEAR(camObj.transform().eulerAngles().y, 120, 0.5);
}

TEST_F(ChaseCam, ALostTargetIsLookedUpByItsTagAndTheCameraWaitsTillThen) {
    make();
    frames(30);
    world.destroy(plane);
    frames(1);
    const glm::vec3 stay = camObj.transform().position();
    frames(5);
    EXPECT_EQ(camObj.transform().position(), stay) << "no target: the camera holds";
    sky::Object& copy = world.createObject("LandingCopy");
    // Until this line the test has tagged no object "Player", so the lookup had nothing to find.
    copy.tag = "Player";
    copy.transform().setPosition({100, 50, 100});
    frames(2);
    EXPECT_EQ(cam->target.get(), &copy);
    EXPECT_NE(camObj.transform().position(), stay);
}

// The switch: the chase camera takes the screen over a flown plane and hands it back for the
// landing shot; the orbit camera keeps tracking unseen.
TEST(ChaseCamSwitchTest, PickedCameraTakesTheScreenOnlyWhileAPlaneIsFlown) {
    sky::World world;
    world.addSystem(std::make_unique<sky::RenderSystem>(world));
    auto& gm = world.createObject("GameManager").addComponent<GameManager>();
    sky::Object& plane = world.createObject("Plane");
    sky::Object& orbitRig = world.createObject("oribitCam");
    sky::Object& orbitCam = world.createObject("Camera", &orbitRig);
    auto& orbitLens = orbitCam.addComponent<sky::Camera>();
    orbitCam.tag = "MainCamera";
    sky::Object& root = world.createObject("chaseCam");
    root.setActive(false);
    auto& choice = root.addComponent<ChaseCamSwitch>();
    sky::Object& chaseObj = world.createObject("Camera", &root);
    chaseObj.tag = "MainCamera";
    chaseObj.addComponent<sky::Camera>();
    auto& chase = chaseObj.addComponent<AirCraftCam>();
    // Inactive in its own right, so activating the root below does not show the chase camera by
    // itself.
    chaseObj.setActive(false);
    choice.chaseCam = &chaseObj;
    choice.orbitLens = &orbitLens;
    root.setActive(true);
    gm.oribitCam = &orbitRig;
    gm.activeJet = &plane;

    auto frame = [&] { world.frame(kFrame); };
    frame();
    EXPECT_FALSE(choice.chaseShown());
    choice.SwitchCamera();
    frame();
    EXPECT_TRUE(choice.chaseShown());
    EXPECT_FALSE(orbitLens.enabled());
    EXPECT_EQ(chase.target.get(), &plane);
    EXPECT_EQ(sky::Camera::main(world), chaseObj.getComponent<sky::Camera>());
    gm.dummyForLandSpawned = true;  // the landing shot belongs to the orbit camera
    frame();
    EXPECT_FALSE(choice.chaseShown());
    EXPECT_TRUE(orbitLens.enabled());
    gm.dummyForLandSpawned = false;
    frame();
    // The pick outlives the landing shot: with the flag cleared the chase camera is still chosen,
    // so this call turns it off, not on.
    choice.SwitchCamera();
    frame();
    EXPECT_FALSE(choice.chaseShown()) << "switched back";
    EXPECT_EQ(sky::Camera::main(world), &orbitLens);
}

}  // namespace
