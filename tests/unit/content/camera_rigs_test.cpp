#include "content/cameras/camera_rigs.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "game/cameras/CameraMultiTarget.h"
#include "game/cameras/CamraRotate.h"

namespace {

class CameraRigsTest : public ::testing::Test {
protected:
    // Declared before the world, so it also catches warnings logged while the world and its render
    // system are set up.
    sky::LogCapture log;
    sky::World world;
    sky::RenderSystem& render = world.addSystem(std::make_unique<sky::RenderSystem>(world));
    void frame() { world.frame(1.0f / 60.0f); }
};

TEST_F(CameraRigsTest, OrbitRigFramesThePlaneOnceActivated) {
    sky::Object& rig = content::buildOrbitCamRig(world);
    EXPECT_EQ(rig.name, "oribitCam");
    EXPECT_FALSE(rig.activeSelf());
    sky::Object* camObj = rig.child(0);
    ASSERT_NE(camObj, nullptr);
    EXPECT_EQ(camObj->name, "Camera");
    EXPECT_EQ(camObj->tag, "MainCamera");
    auto* framing = camObj->getComponent<CameraMultiTarget>();
    ASSERT_NE(framing, nullptr);
    ASSERT_NE(camObj->getComponent<sky::Camera>(), nullptr);
    // The list must already have its one slot, because the plane is later assigned to element 0
    // and not appended.
    ASSERT_EQ(framing->Targets.size(), 1u);
    sky::Object* confetti = camObj->find("Confetti");
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(confetti->activeSelf());
    EXPECT_EQ(confetti->getComponent<sky::ParticleSystem>()->preset(), sky::ParticlePreset::Confetti);

    // As the game starts a flight: activate, put the plane in element 0.
    sky::Object& plane = world.createObject("Plane");
    plane.transform().setPosition({0, 0.5f, -940});
    rig.setActive(true);
    framing->Targets[0] = plane;
    EXPECT_EQ(sky::Camera::main(world), camObj->getComponent<sky::Camera>());
    // Two seconds of frames give the camera time to settle behind the plane before it is measured.
    for (int i = 0; i < 120; ++i) frame();
    // Behind the plane (it faces +z), a little above it, at a comfortable distance.
    const glm::vec3 off = camObj->transform().position() - plane.transform().position();
    EXPECT_LT(off.z, -8.0f);
    EXPECT_GT(off.y, 1.0f);
    EXPECT_NEAR(off.x, 0.0f, 0.01f);
    EXPECT_GT(glm::length(off), 10.0f);
    EXPECT_LT(glm::length(off), 25.0f);
    const glm::vec3 seen = camObj->getComponent<sky::Camera>()->worldToViewportPoint(plane.transform().position());
    EXPECT_NEAR(seen.x, 0.5f, 0.01f);
    EXPECT_GT(seen.y, 0.2f);
    EXPECT_LT(seen.y, 0.5f);

    // Flying at 60 m/s the plane stays close and in the picture.
    for (int i = 0; i < 180; ++i) {
        // One unit a frame at 60 frames a second is 60 m/s. Over 180 frames the plane covers 180
        // units, so a camera that stopped following would be far outside the 25 allowed.
        plane.transform().setPosition(plane.transform().position() + glm::vec3(0, 0, 1));
        frame();
    }
    const glm::vec3 trail = camObj->transform().position() - plane.transform().position();
    EXPECT_LT(glm::length(trail), 25.0f);
    const glm::vec3 moving = camObj->getComponent<sky::Camera>()->worldToViewportPoint(plane.transform().position());
    EXPECT_GT(moving.y, 0.2f);
    EXPECT_LT(moving.y, 0.5f);
    EXPECT_EQ(log.count(sky::LogLevel::Warning), 0);
}

TEST_F(CameraRigsTest, SelectionCameraCirclesTheShownPlane) {
    sky::Object& cam = content::buildPlaneSelectionCam(world);
    EXPECT_EQ(cam.name, "dummyPlaneCam");
    EXPECT_FALSE(cam.activeSelf());
    auto* rotate = cam.getComponent<CamraRotate>();
    ASSERT_NE(rotate, nullptr);
    ASSERT_NE(cam.getComponent<sky::Camera>(), nullptr);

    sky::Object& plane = world.createObject("Display");
    plane.transform().setPosition({-240, 0.06f, 30});
    // The component is off while its distance and pinPoint change, and it is on again before the
    // camera object is activated. No frame runs until all of it is set.
    rotate->setEnabled(false);
    rotate->adjustCam();
    rotate->distance = 22.0f;
    rotate->startLerp();
    rotate->pinPoint = plane;
    rotate->setEnabled(true);
    cam.setActive(true);
    for (int i = 0; i < 60; ++i) world.frame(world.time().fixedDeltaTime);
    const glm::vec3 off = cam.transform().position() - plane.transform().position();
    // The distance set above is the radius of the circle, so the camera must be 22 units away
    // wherever it is on its way round.
    EXPECT_NEAR(glm::length(off), 22.0f, 0.01f);
    EXPECT_GT(off.y, 0.0f);  // above the apron
    EXPECT_EQ(log.count(sky::LogLevel::Warning), 0);
}

}  // namespace
