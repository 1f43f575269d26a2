// Full forward stick held on every plane: from cruise the nose goes down to the stick's limit and
// no further (it never pitches over past the vertical), and letting go brings it back level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/autopilot/autopilot.h"
#include "content/planes/plane_table.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/joystick.h"
#include "game/aircraft/AeroplaneUserControl4Axis.h"
#include "game/aircraft/JoystickManager.h"
#include "game/gameplay/GameManager.h"
#include "support/free_flight.h"

namespace {

struct Dive : skytest::FreeFlight {
    explicit Dive(int plane) : FreeFlight(plane) { world->frame(kFrame); }
    template <class F>
    bool fly(double seconds, F each) { return until(seconds, each) >= 0.0; }
    sky::Joystick& stick() { return *JoystickManager::instance->variableJoyStick; }
    // The nose's angle below the horizon measured round the plane's own pitch axis: past 90 the
    // plane has pitched over the vertical.
    float loopDegrees() {
        const glm::vec3 f = jet().transform().forward(), u = jet().transform().up();
        return glm::degrees(std::atan2(-f.y, u.y));
    }
};

class EveryPlaneDive : public ::testing::TestWithParam<int> {};

TEST_P(EveryPlaneDive, FullForwardStickStopsAtTheLimitAndLettingGoLevelsOff) {
    Dive d(GetParam());
    ASSERT_EQ(d.pilot->engage("takeoff", nullptr), "");
    ASSERT_TRUE(d.fly(60.0, [&] { return d.pilot->phase() == app::Autopilot::Phase::Cruising; })) << "no climb-out";
    ASSERT_EQ(d.pilot->engage("off", nullptr), "");
    // Up high, so the dive has room.
    auto* rb = d.jet().getComponent<sky::RigidBody>();
    rb->setPosition(d.jet().transform().position() + glm::vec3(0, 4000, 0));
    d.world->system<sky::PhysicsWorld>()->syncTransforms();
    const float limit = d.jet().getComponent<AeroplaneUserControl4Axis>()->maxPitchAngle;

    ASSERT_TRUE(d.stick().setStick(0.0f, 1.0f));
    float deepest = 0.0f;
    d.fly(12.0, [&] {
        deepest = std::max(deepest, d.loopDegrees());
        return false;
    });
    EXPECT_LT(deepest, limit + 2.0f) << "swung past the limit";
    EXPECT_NEAR(d.loopDegrees(), limit, 2.0f) << "did not settle at the limit";
    d.stick().releaseStick();
    EXPECT_TRUE(d.fly(10.0, [&] { return std::abs(d.loopDegrees()) < 5.0f; })) << "no recovery, nose at " << d.loopDegrees();
    EXPECT_FALSE(GameManager::instance->jetDestroyed);
}

INSTANTIATE_TEST_SUITE_P(Planes, EveryPlaneDive, ::testing::Range(0, content::kPlaneCount),
                         [](const auto& info) { return std::string(content::planeTunings()[info.param].name); });

}  // namespace
