// The explosion's camera shake: the main camera moves while it lasts and ends where it was.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera_shake.h"
#include "support/scratch_dir.h"

// Runs a 0.5 s shake for 20 frames (0.33 s) to record the camera's largest offset, then 40 more,
// to 1 s in all, to see it back at its start.
TEST(CameraShake, ShakesTheMainCameraThenLeavesItWhereItWas) {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::Object& cam = world.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({1, 2, 3});
    auto& shake = world.createObject("Boom").addComponent<sky::CameraShake>();
    shake.amplitude = 0.5f;
    shake.duration = 0.5f;
    float furthest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        world.frame(1.0f / 60.0f);
        furthest = std::max(furthest, glm::length(cam.transform().position() - glm::vec3(1, 2, 3)));
    }
    EXPECT_GT(furthest, 0.1f);
    // 1.74 is just above the square root of 3, the offset's length if all three axes reach the
    // amplitude together: 0.87 here.
    EXPECT_LE(furthest, 0.5f * 1.74f);
    for (int i = 0; i < 40; ++i) world.frame(1.0f / 60.0f);
    const glm::vec3 p = cam.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
}
