#include "game/cameras/OrbitCam.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace {

class OrbitCamTest : public ::testing::Test {
protected:
    sky::World world;
    sky::RenderSystem& render = world.addSystem(std::make_unique<sky::RenderSystem>(world));
    sky::Object& plane = world.createObject("Plane");
    sky::Object& mainObj = world.createObject("Main Camera");
    sky::Camera& mainCam = mainObj.addComponent<sky::Camera>();
    sky::Object& holder = world.createObject("OrbitCam");

    OrbitCamTest() { mainObj.tag = "MainCamera"; }

    OrbitCam& make(glm::vec3 planeAt, float planeYaw) {
        plane.transform().setPosition(planeAt);
        plane.transform().setEulerAngles({0, planeYaw, 0});
        holder.setActive(false);
        auto& lens = holder.addComponent<sky::Camera>();
        lens.fieldOfView = 35;
        lens.nearClipPlane = 0.5f;
        lens.farClipPlane = 4000;
        holder.tag = "MainCamera";  // even so, the disabled lens is never the main camera
        auto& orbit = holder.addComponent<OrbitCam>();
        orbit.TargetAeroplane = plane;
        holder.setActive(true);
        return orbit;
    }
    void frame() { world.frame(1.0f / 60.0f); }
    glm::vec3 camAt() const { return mainObj.transform().position(); }
};

TEST_F(OrbitCamTest, StartsToTheSideThenGlidesOneUnitPerFrameAndSnapsOnceArrived) {
    OrbitCam& orbit = make({0, 50, 0}, 0);
    frame();  // onStart places the camera, then the first glide step runs
    EXPECT_FALSE(holder.getComponent<sky::Camera>()->enabled());
    // Behind the plane at the default offsets, then 25 to the side.
    EXPECT_NEAR(orbit.cameraPosition.x, 0, 1e-4f);
    EXPECT_NEAR(orbit.cameraPosition.y, 52, 1e-4f);
    EXPECT_NEAR(orbit.cameraPosition.z, -10, 1e-4f);
    EXPECT_EQ(mainCam.fieldOfView, 35.0f);
    EXPECT_EQ(mainCam.nearClipPlane, 0.5f);
    EXPECT_EQ(mainCam.farClipPlane, 4000.0f);

    // The per-frame goal: behind along the turned heading, beside along the turned side axis, and
    // the height offset on x as well as y.
    const glm::vec3 goal = plane.transform().position() + orbit.zAxis * 10.0f + orbit.xAxis * 10.0f + glm::vec3(2, 2, 0);
    float gap = glm::length(camAt() - goal);
    int frames = 1;
    while (!orbit.stopLerping && frames < 200) {
        frame();
        ++frames;
        const float now = glm::length(camAt() - goal);
        EXPECT_NEAR(gap - now, std::min(1.0f, gap), 1e-3f);
        gap = now;
    }
    EXPECT_TRUE(orbit.stopLerping);
    EXPECT_LT(glm::length(camAt() - goal), 1e-4f);

    // Arrived: it sticks to the plane, and keeps looking at it.
    plane.transform().setPosition({100, 50, 0});
    frame();
    EXPECT_NEAR(glm::length(camAt() - (goal + glm::vec3(100, 0, 0))), 0.0f, 1e-3f);
    const glm::vec3 toPlane = glm::normalize(plane.transform().position() - camAt());
    EXPECT_GT(glm::dot(mainObj.transform().forward(), toPlane), 0.9999f);

    // A release makes it glide again; a press makes it snap; a drag freezes it.
    orbit.onPointerUpUI();
    plane.transform().setPosition({100, 50, 40});
    frame();
    EXPECT_FALSE(orbit.stopLerping);
    const glm::vec3 newGoal = goal + glm::vec3(100, 0, 40);
    EXPECT_NEAR(glm::length(camAt() - newGoal), 39.0f, 1e-3f);
    orbit.onPointerDownUI();
    frame();
    EXPECT_LT(glm::length(camAt() - newGoal), 1e-4f);
    orbit.beginDrag();
    plane.transform().setPosition({0, 0, 0});
    const glm::vec3 still = camAt();
    frame();
    EXPECT_EQ(camAt(), still);
    orbit.endDrag();
    frame();
    EXPECT_NE(camAt(), still);
}

TEST_F(OrbitCamTest, AVerticalNoseLeavesNoHeadingAndNoTargetLeavesTheCameraAlone) {
    OrbitCam& orbit = make({0, 10, 0}, 0);
    plane.transform().setEulerAngles({-90, 0, 0});  // nose straight up: the flat heading vanishes
    frame();
    EXPECT_TRUE(std::isfinite(camAt().x) && std::isfinite(camAt().y) && std::isfinite(camAt().z));
    EXPECT_EQ(orbit.zAxis, glm::vec3(0.0f));

    orbit.TargetAeroplane.reset();
    const glm::vec3 still = camAt();
    frame();
    EXPECT_EQ(camAt(), still);
}

}  // namespace
