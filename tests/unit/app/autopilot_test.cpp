// The built-in pilot on every flyable plane: a take-off within 40 s and a circuit back to a good
// landing within 4 minutes, flown only through the HUD's controls; and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/game_app.h"
#include "content/planes/plane_table.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/joystick.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/JoystickManager.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/GameManager.h"
#include "support/free_flight.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using Flight = skytest::FreeFlight;

class EveryPlane : public ::testing::TestWithParam<int> {};

TEST_P(EveryPlane, TakesOffAndFliesACircuitToAGoodLanding) {
    Flight f(GetParam());
    f.world->frame(kFrame);
    ASSERT_EQ(f.pilot->engage("takeoff", nullptr), "");
    const float takeOff = static_cast<float>(f.ac().takeOffSpeed);
    // until returns a time above zero once the condition holds, so comparing with 0 tells success
    // from running out of time.
    const double climbed = f.until(40.0, [&] { return f.pilot->phase() == app::Autopilot::Phase::Cruising; });
    ASSERT_GT(climbed, 0.0) << "no climb-out within 40 s";
    EXPECT_TRUE(f.gm().engineStrted);
    EXPECT_TRUE(f.gm().inAir);
    EXPECT_GE(f.ac().ForwardSpeed, 20.0f);
    EXPECT_FALSE(f.jet().getComponent<sky::RigidBody>()->useGravity);
    EXPECT_GT(f.ac().Altitude, 60.0f);
    // Planes whose tyres do not fold skip this check, as they have nothing to close.
    if (f.jet().getComponent<RotateParts>()->canTyersFold) {
        EXPECT_TRUE(f.gm().tyresClosed);
    }

    // A condition that never holds makes until fly the full 5 s. The circuit has to be engaged in
    // the air, as it is refused on the ground.
    f.until(5.0, [] { return false; });
    ASSERT_EQ(f.pilot->engage("circuit", nullptr), "");
    float touchdown = -1.0f;
    const double landed = f.until(240.0, [&] {
        // Keeps the speed of the first step on which the plane is no longer in the air; -1 marks
        // that no touchdown has been seen. Later steps must not overwrite it, as the plane slows
        // down while rolling.
        if (touchdown < 0.0f && !f.gm().inAir) touchdown = f.ac().ForwardSpeed;
        return f.pilot->phase() == app::Autopilot::Phase::Stopped || f.gm().jetDestroyed;
    });
    // A crash ends the wait early too and passes this check, so the jetDestroyed test below is
    // what tells a landing from a wreck.
    ASSERT_GT(landed, 0.0) << "no landing within 4 minutes";
    f.until(1.0, [] { return false; });
    EXPECT_FALSE(f.gm().jetDestroyed);
    EXPECT_FALSE(f.gm().LevelGotFailed);
    EXPECT_FALSE(f.gm().tyresClosed);
    EXPECT_LT(touchdown, takeOff);
    EXPECT_TRUE(f.ac().isOnGround);
    EXPECT_TRUE(f.gm().EnterExitAeroplaneBtn->activeSelf());
    // It stopped on the runway (45 m wide, 2 km long, centred on the origin along z).
    const glm::vec3 p = f.jet().transform().position();
    // Half the runway's width and length, as positions are measured from its centre: 45 / 2 = 22.5
    // and 2000 / 2 = 1000.
    EXPECT_LT(std::abs(p.x), 22.5f);
    EXPECT_LT(std::abs(p.z), 1000.0f);
}

// Range leaves out its end, so the planes run from 0 to kPlaneCount - 1. The table's names become
// test names, which must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Planes, EveryPlane, ::testing::Range(0, content::kPlaneCount),
                         [](const auto& info) { return std::string(content::planeTunings()[info.param].name); });

TEST(Autopilot, RefusesWhatItCannotFly) {
    Flight f(0);
    f.world->frame(kFrame);
    // engage gives back an empty string on success and the reason on refusal, so these checks look
    // for a telling part of the reason.
    EXPECT_NE(f.pilot->engage("loop", nullptr).find("unknown autopilot mode"), std::string::npos);
    EXPECT_NE(f.pilot->engage("fly-to", nullptr).find("needs"), std::string::npos);
    EXPECT_NE(f.pilot->engage("fly-through", nullptr).find("needs"), std::string::npos);
    EXPECT_NE(f.pilot->engage("circuit", nullptr).find("in the air"), std::string::npos);
    EXPECT_NE(f.pilot->engage("takeoff", &f.jet()).find("takes no object"), std::string::npos);
    EXPECT_EQ(f.pilot->engage("off", nullptr), "");
    EXPECT_EQ(f.pilot->mode(), "off");
    EXPECT_FALSE(f.pilot->engaged());
}

TEST(Autopilot, FliesThroughAPointBehindItThenHoldsLevel) {
    Flight f(1);
    f.world->frame(kFrame);
    sky::Object& mark = *f.world->find("/Airport/ParkingSpots/ParkingSpot5");
    // Borrows an object the scene already has and moves it, so the point has a name that the pilot
    // can report in its event.
    mark.transform().setPosition({700.0f, 45.0f, -400.0f});  // off to the side, behind the take-off run
    ASSERT_EQ(f.pilot->engage("fly-through", &mark), "");
    EXPECT_EQ(f.pilot->mode(), "fly-through");
    float closest = 1e9f;
    bool passed = false;
    f.until(150.0, [&] {
        closest = std::min(closest, glm::distance(f.jet().transform().position(), mark.transform().position()));
        // Looks at the newest event on each step. closest is updated first, so it includes the
        // step on which the pass is reported.
        passed = !f.events.empty() && f.events.back().find("passed through ParkingSpot5") != std::string::npos;
        return passed || f.gm().jetDestroyed;
    });
    ASSERT_TRUE(passed) << "never passed the point";
    EXPECT_LT(closest, 3.0f);
    // Then level: it keeps its height while flying on.
    const float height = f.jet().transform().position().y;
    // Tracks both extremes over the 15 s, because comparing just the final height would miss a
    // climb and dive in between. Passing at 45, for example, allows heights between 30 and 60.
    float lowest = height, highest = height;
    f.until(15.0, [&] {
        const float y = f.jet().transform().position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        return false;
    });
    EXPECT_FALSE(f.gm().jetDestroyed);
    EXPECT_GT(lowest, height - 15.0f);
    EXPECT_LT(highest, height + 15.0f);
    EXPECT_EQ(f.pilot->mode(), "fly-through");
}

TEST(Autopilot, OffCentresTheStickAndKeepsTheThrottle) {
    Flight f(4);
    f.world->frame(kFrame);
    ASSERT_EQ(f.pilot->engage("takeoff", nullptr), "");
    f.until(12.0, [] { return false; });
    ASSERT_EQ(f.pilot->engage("off", nullptr), "");
    // Runs one more frame after switching off, so that the plane's inputs are read again from the
    // released stick.
    f.world->frame(kFrame);
    const auto* stick = JoystickManager::instance.get()->variableJoyStick.get();
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(stick->vertical(), 0.0f);
    EXPECT_FLOAT_EQ(f.ac().YawInput, 0.0f);
    EXPECT_FLOAT_EQ(f.ac().Throttle, 1.0f);
}

}  // namespace
