/*
 * Advances a small simulated flight field in time and checks the engine's spin-up and run-down,
 * when the body is held kinematic, and how stick and throttle become controller inputs. The
 * propeller speed moves in timed steps, so the tests press or release the start button, let time
 * pass and then compare speeds. The fixture tests begin with a world that SetUp has let settle;
 * the last test builds its own and places the plane in the air.
 */
#include <vector>

#include "flight_fixture.h"

namespace {

using skytest::FlightWorld;

// The propeller speed at every half second from now, `steps` times.
std::vector<int> speedsEveryHalfSecond(FlightWorld& f, int steps) {
    // Time passes before each reading, so the first entry is the speed half a second from now, not
    // the current one.
    std::vector<int> out;
    for (int i = 0; i < steps; ++i) {
        f.seconds(0.5f);
        out.push_back(f.engine->speed);
    }
    return out;
}

class PropellerManagerTest : public ::testing::Test {
protected:
    FlightWorld f;
    void SetUp() override { f.seconds(0.6f); }  // parked and settled
};

TEST_F(PropellerManagerTest, HoldingStartsTheEngineAtSpeedThirty) {
    EXPECT_TRUE(f.rb->isKinematic) << "a stopped plane is parked";
    f.gm->OnEngineStartPointerDown();
    EXPECT_TRUE(f.gm->holdForImg->activeSelf());
    // One-based number of the frame on which the engine starts. It stays at -1 if 200 frames are
    // not enough, and the time check below then fails.
    int startedAt = -1;
    for (int i = 0; i < 200 && startedAt < 0; ++i) {
        f.frame();
        if (f.gm->engineStrted) startedAt = i + 1;
    }
    EXPECT_EQ(f.engine->speed, 30);
    // Steps of 5 reach 30 after six; the first falls at zero, leaving five waits of 0.5 s, or 2.5
    // s.
    EXPECT_NEAR(startedAt * skytest::kStep, 2.5f, 0.5f) << "six half-second steps, the first at once";
    EXPECT_FALSE(f.gm->holdForImg->activeSelf());
    EXPECT_TRUE(f.ac->engineSmoke->activeSelf());
    EXPECT_EQ(f.gm->engImg->color, (sky::Color{0, 1, 0, 1}));
    f.gm->OnEngineStartPointerUp();
    EXPECT_TRUE(f.gm->engineStrted);
    f.seconds(1.0f);
    EXPECT_EQ(f.engine->speed, 35);
}

TEST_F(PropellerManagerTest, EarlyReleaseRunsThePropellerDown) {
    f.engine->OnEngineStartPointerDown();
    while (f.engine->speed < 25) f.frame();
    f.engine->OnEngineStartPointerUp();
    EXPECT_FALSE(f.gm->engineStrted);
    EXPECT_TRUE(f.engine->endRotation);
    EXPECT_EQ(f.gm->engImg->color, (sky::Color{1, 0, 0, 1}));
    f.seconds(0.25f);  // sample between the steps
    // The run-down starts from 25, and the repeated zero shows that it stops there.
    EXPECT_EQ(speedsEveryHalfSecond(f, 6), (std::vector<int>{20, 15, 10, 5, 0, 0}));
    EXPECT_TRUE(f.rb->isKinematic);
}

TEST_F(PropellerManagerTest, PressOnARunningEngineStopsItInSixSteps) {
    f.engine->StartPlaneExternally();
    f.frame();
    EXPECT_TRUE(f.gm->engineStrted);
    f.engine->OnEngineStartPointerDown();
    EXPECT_EQ(f.engine->speed, 29);
    EXPECT_FALSE(f.gm->engineStrted);
    f.engine->OnEngineStartPointerUp();
    std::vector<int> seen{f.engine->speed};
    while (f.engine->speed > 0 && seen.size() < 20) {
        const int before = f.engine->speed;
        f.frame();
        // Only changes are recorded, so the list does not depend on how many frames lie between
        // steps.
        if (f.engine->speed != before) seen.push_back(f.engine->speed);
    }
    // Five steps of 5 take 29 to 4; the sixth ends at 0 instead of -1.
    EXPECT_EQ(seen, (std::vector<int>{29, 24, 19, 14, 9, 4, 0}));
}

TEST_F(PropellerManagerTest, ThrottleDecidesWhetherARunningPlaneIsFree) {
    f.engine->StartPlaneExternally();
    f.frame();
    struct Case {
        float slider, speed;
        bool kinematicBefore, kinematicAfter;
    } cases[] = {
        {0.02f, 6.0f, false, false},  // rolling with an almost closed throttle: left as it is
        {0.025f, 0.0f, true, false},  // an open throttle frees the plane
        {0.0f, 3.0f, false, true},    // closed and slow: parked
    };
    for (const auto& c : cases) {
        f.throttle->setValue(c.slider);
        f.rb->isKinematic = c.kinematicBefore;
        if (!c.kinematicBefore) f.rb->setVelocity({0, 0, c.speed});
        f.frame();
        EXPECT_EQ(f.rb->isKinematic, c.kinematicAfter) << c.slider << " at " << c.speed;
    }
}

TEST_F(PropellerManagerTest, BecomesTheActiveJetShortlyAfterActivation) {
    f.gm->activeJet = nullptr;
    f.plane->setActive(false);
    f.plane->setActive(true);
    EXPECT_EQ(f.engine->speed, 0);
    f.seconds(0.1f);
    // Registration lags behind activation: still empty after 0.1 s, filled by 0.3 s.
    EXPECT_FALSE(f.gm->activeJet);
    f.seconds(0.2f);
    EXPECT_EQ(f.gm->activeJet.get(), f.plane);
}

TEST(AeroplaneUserControl4Axis, StickAsksForAttitudeAndEngineOffSendsNoThrottle) {
    FlightWorld f(true);
    f.place({0, 80, 0}, {}, {0, 0, 40});
    f.gm->engineStrted = false;
    f.throttle->setValue(1.0f);
    f.stick->setStick(1.0f, 0.0f);
    auto* input = f.plane->getComponent<AeroplaneUserControl4Axis>();
    f.frame();
    EXPECT_FLOAT_EQ(input->m_Throttle, 0.0f);
    EXPECT_FLOAT_EQ(f.ac->ThrottleInput, 0.0f);
    EXPECT_FLOAT_EQ(f.ac->RollInput, 1.0f) << "80 degrees of bank asked from level";
    EXPECT_FLOAT_EQ(f.ac->YawInput, 1.0f);
    // Banked at the asked-for 80 degrees the roll input is spent; the yaw stays at full deflection.
    f.place({0, 80, 0}, {0, 0, -80}, {0, 0, 40});
    f.frame(2);
    EXPECT_NEAR(f.ac->RollInput, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(f.ac->YawInput, 1.0f);
    f.gm->engineStrted = true;
    f.frame();
    EXPECT_FLOAT_EQ(input->throttleModifiedVal, 1.0f);
    EXPECT_FLOAT_EQ(AeroplaneUserControl4Axis::attitudeError(-1.0f, 80.0f, 0.0f), -1.0f) << "clamped";
    // The current angle is in radians: 0.1 of 80 degrees is 8 degrees or 0.1396, and taking off
    // 0.1 leaves 0.0396. The case above comes to -1.396 before the clamp.
    EXPECT_NEAR(AeroplaneUserControl4Axis::attitudeError(0.1f, 80.0f, 0.1f), 8.0f * 3.14159265f / 180.0f - 0.1f, 1e-5f);
}

}  // namespace
