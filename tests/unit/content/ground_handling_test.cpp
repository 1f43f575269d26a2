// A plane on its wheels: the stick steers it rather than banking it on its gear, and grass slows
// it hard, while the runway lets it run up to take-off speed.
#include <gtest/gtest.h>

#include <cmath>

#include "content/free_flight.h"
#include "content/scenes.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/math/math.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/joystick.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"
#include "game/aircraft/PropellerManager.h"
#include "game/gameplay/GameManager.h"
#include "support/scratch_dir.h"

namespace {

// The full game scene with one plane in free flight, shifted by moveBy from its starting place and
// with its engine started. dir is declared before world because world is built from its path, and
// it is also destroyed after it.
struct Rolling {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    sky::Object* plane = nullptr;
    AeroplaneController* ac = nullptr;

    explicit Rolling(int index, glm::vec3 moveBy = glm::vec3(0.0f)) {
        content::setUpGameWorld(world);
        world.loadSceneNow(content::kGameScene);
        std::string why;
        EXPECT_TRUE(content::startFreeFlight(world, index, why)) << why;
        plane = GameManager::instance->Planes[static_cast<std::size_t>(index)].get();
        ac = plane->getComponent<AeroplaneController>();
        plane->transform().setPosition(plane->transform().position() + moveBy);
        seconds(0.5f);
        plane->getComponent<PropellerManager>()->StartPlaneExternally();
    }
    void seconds(float s) {
        // The cast drops a part frame: 0.5 s gives 30 frames, 0.99 s gives 59.
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) world.frame(1.0f / 60.0f);
    }
    void throttle(float v) { JoystickManager::instance->throttleSlider->setValue(v); }
    void stick(float x) { JoystickManager::instance->variableJoyStick->setStick(x, 0.0f); }
    float heading() const { return sky::math::toEuler(plane->transform().rotation()).y; }
};

TEST(GroundHandling, StickSteersOnTheGroundWithoutBankingThePlane) {
    for (int index : {0, 2, 4}) {
        Rolling r(index);
        r.throttle(0.5f);
        r.seconds(5.0f);
        // Without wheels on the ground the turn measured below would say nothing about ground
        // steering, so the test stops here.
        ASSERT_TRUE(r.ac->isOnGround) << index;
        const float before = r.heading();
        r.stick(1.0f);
        r.seconds(2.0f);
        EXPECT_LT(std::abs(glm::degrees(r.ac->RollAngle)), 6.0f) << "plane " << index << " banks on its gear";
        // Brings the difference into -180 to 180, so that a turn through north keeps its sign:
        // from 350 to 20 degrees, 20 - 350 + 540 = 210, and 210 - 180 gives 30 to the right.
        // Adding 540 rather than 180 keeps the value given to fmod positive.
        const float turned = std::fmod(r.heading() - before + 540.0f, 360.0f) - 180.0f;
        EXPECT_GT(turned, 10.0f) << "plane " << index << " does not steer right";
        EXPECT_TRUE(r.ac->isOnGround) << index;
    }
}

TEST(GroundHandling, GrassSlowsAPlaneThatTheRunwayLetsRun) {
    Rolling runway(0);
    Rolling grass(0, {70.0f, 0.0f, 0.0f});  // beside the runway, on the grass
    for (Rolling* r : {&runway, &grass}) {
        r->throttle(1.0f);
        r->seconds(12.0f);
    }
    EXPECT_TRUE(grass.ac->isOnGround);
    // Two limits are needed. The first compares the surfaces under equal treatment; the second
    // ties the result to the plane's own take-off speed, so a plane that is merely slower on grass
    // but could still lift off fails. With a take-off speed of 50, it must stay under 30.
    EXPECT_LT(grass.ac->ForwardSpeed, runway.ac->ForwardSpeed * 0.6f);
    EXPECT_LT(grass.ac->ForwardSpeed, static_cast<float>(grass.ac->takeOffSpeed) * 0.6f) << "no take-off from the grass";
}

}  // namespace
