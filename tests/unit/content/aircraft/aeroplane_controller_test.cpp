#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/physics/wheel_collider.h"
#include "flight_fixture.h"

namespace {

using skytest::FlightWorld;
using skytest::kTakeOff;

constexpr float kDeg = glm::pi<float>() / 180.0f;

TEST(AeroplaneControllerAttitude, AnglesFollowTheConventions) {
    FlightWorld f;
    struct Case {
        glm::vec3 euler;  // pitch (x, positive nose down), yaw, roll (z, positive right wing up)
        float pitch, roll;  // expected, degrees
    } cases[] = {
        {{0, 0, 0}, 0, 0},        {{-10, 0, 0}, -10, 0},  // nose up 10: PitchAngle negative
        {{15, 0, 0}, 15, 0},      {{0, 0, -30}, 0, 30},   // right wing down: RollAngle positive
        {{0, 0, 45}, 0, -45},     {{0, 70, 0}, 0, 0},     // heading does not matter
        {{-20, 130, 0}, -20, 0},  {{0, -40, -60}, 0, 60},
    };
    for (const auto& c : cases) {
        f.place({0, 50, 0}, c.euler, {0, 0, 0});
        f.move();
        EXPECT_NEAR(f.ac->PitchAngle, c.pitch * kDeg, 1e-3f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_NEAR(f.ac->RollAngle, c.roll * kDeg, 1e-3f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(AeroplaneControllerAttitude, NoseStraightUpOrDownKeepsTheLastAngles) {
    FlightWorld f;
    f.place({0, 50, 0}, {-20, 0, -25});
    f.move();
    const float pitch = f.ac->PitchAngle, roll = f.ac->RollAngle;
    for (float p : {-90.0f, 90.0f}) {
        f.place({0, 50, 0}, {p, 0, 0});
        f.move();
        EXPECT_FLOAT_EQ(f.ac->PitchAngle, pitch);
        EXPECT_FLOAT_EQ(f.ac->RollAngle, roll);
    }
}

// Swung through the vertical step by step the angles read on past it, rather than flipping to an
// inverted plane with its nose on the other side; swung back or rolled upright they read as before.
// A plane put down the other way round (a teleport) is not taken for one that swung over.
TEST(AeroplaneControllerAttitude, ReadOnPastTheVerticalUntilSwungBackOrRolledUpright) {
    FlightWorld f;
    struct Step {
        glm::vec3 euler;
        float pitch, roll;  // expected, degrees
    } steps[] = {
        {{80, 0, 0}, 80, 0},     {{89, 0, 0}, 89, 0},      {{91, 0, 0}, 91, 0},   {{100, 0, 0}, 100, 0},
        {{95, 0, 0}, 95, 0},      {{85, 0, 0}, 85, 0},      // back over: plain again
        {{95, 0, 0}, 95, 0},     {{80, 180, 0}, 80, 0},    // the same nose, rolled upright
        {{-80, 0, 0}, -80, 0},   {{-95, 0, 0}, -95, 0},    // over the top nose up
        {{10, 0, 0}, 10, 0},     {{10, 180, 0}, 10, 0},    // turned round at once: a teleport
    };
    for (const auto& s : steps) {
        f.place({0, 50, 0}, s.euler);
        f.move();
        EXPECT_NEAR(f.ac->PitchAngle, s.pitch * kDeg, 1e-3f) << s.euler.x << "," << s.euler.y << "," << s.euler.z;
        EXPECT_NEAR(f.ac->RollAngle, s.roll * kDeg, 1e-3f) << s.euler.x << "," << s.euler.y << "," << s.euler.z;
    }
}

TEST(AeroplaneControllerThrottle, MovesAtMostOneStepAndTakesTheInputWhenClose) {
    FlightWorld f;
    f.place({0, 50, 0}, {}, {0, 0, 30});
    f.ac->m_MaxEnginePower = 40.0f;
    const float expected[] = {0.3f, 0.6f, 0.8f, 0.8f};
    for (float e : expected) {
        f.move(0, 0, 0, 0.8f);
        EXPECT_NEAR(f.ac->Throttle, e, 1e-6f);
        EXPECT_NEAR(f.ac->EnginePower, e * 40.0f, 1e-4f);
    }
    // Inputs are clamped before they are followed.
    f.move(0, 0, 0, 7.0f);
    EXPECT_FLOAT_EQ(f.ac->ThrottleInput, 1.0f);
    EXPECT_NEAR(f.ac->Throttle, 1.0f, 1e-6f);
}

TEST(AeroplaneControllerThrottle, ImmobilisedThrottleBrakesButForwardSpeedStaysPositive) {
    FlightWorld f;
    f.place({0, 50, 0}, {}, {0, 0, 2});
    f.ac->Immobilize();
    for (int i = 0; i < 10; ++i) f.move(0, 0, 0, 1.0f);
    EXPECT_FLOAT_EQ(f.ac->ThrottleInput, -0.5f);
    EXPECT_NEAR(f.ac->Throttle, -0.5f, 1e-6f);
    EXPECT_LT(f.ac->EnginePower, 0.0f);
    f.place({0, 50, 0}, {}, {0, 0, -10});  // moving backwards
    f.move();
    EXPECT_FLOAT_EQ(f.ac->ForwardSpeed, 0.0f);
    f.ac->Reset();
    f.move(0, 0, 0, 1.0f);
    EXPECT_FLOAT_EQ(f.ac->ThrottleInput, 1.0f);
}

TEST(AeroplaneControllerDrag, GrowsWithSpeedAndAirBrakes) {
    FlightWorld f(false, true, [](FlightWorld& f) {  // the scene's drag, taken at the start
        f.rb->drag = 0.2f;
        f.rb->angularDrag = 0.1f;
    });
    f.ac->m_DragIncreaseFactor = 0.001f;
    f.ac->m_AirBrakesEffect = 3.0f;
    f.place({0, 50, 0}, {}, {0, 0, 50});
    f.move();
    EXPECT_NEAR(f.rb->drag, 0.2f + 50.0f * 0.001f, 1e-4f);
    EXPECT_NEAR(f.rb->angularDrag, 0.1f * 50.0f, 1e-3f);
    f.place({0, 50, 0}, {}, {0, 0, 50});
    f.move(0, 0, 0, 0, true);
    EXPECT_NEAR(f.rb->drag, (0.2f + 0.05f) * 3.0f, 1e-4f);
    // At rest there is no angular damping and no alignment.
    f.place({0, 50, 0});
    f.move();
    EXPECT_FLOAT_EQ(f.rb->angularDrag, 0.0f);
    EXPECT_FLOAT_EQ(f.ac->ForwardSpeed, 0.0f);
}

TEST(AeroplaneControllerGravity, OffInTheAirFromForwardSpeedTwenty) {
    FlightWorld f;
    struct Case {
        float speed, height;
        bool gravity;
    } cases[] = {{20.0f, 50, false}, {19.9f, 50, true}, {40.0f, 50, false}, {40.0f, 0.5f, true}};
    for (const auto& c : cases) {
        f.place({0, c.height, 0}, {}, {0, 0, c.speed});
        f.move();
        EXPECT_EQ(f.rb->useGravity, c.gravity) << c.speed << " at " << c.height;
    }
}

TEST(AeroplaneControllerGround, ProbesSeeGroundAndWaterWithinFourUnits) {
    FlightWorld f;
    f.place({0, 0.5f, 0});
    EXPECT_TRUE(f.ac->isOnrunWay());
    EXPECT_FALSE(f.ac->isOnWater());
    f.place({0, 4.3f, 0});  // probe 3.85 above the ground
    EXPECT_TRUE(f.ac->isOnrunWay());
    f.place({0, 4.6f, 0});
    EXPECT_FALSE(f.ac->isOnrunWay());
    f.place({0, 2.0f, 1000});
    EXPECT_TRUE(f.ac->isOnWater());
    EXPECT_FALSE(f.ac->isOnrunWay());
}

TEST(AeroplaneControllerGround, LiftAtTakeOffSpeedFollowsTheStickButPitchWaits) {
    FlightWorld f;
    f.gm->engineStrted = true;  // keeps the plane from being parked
    f.stick->setStick(0.0f, -1.0f);
    // Exactly at take-off speed on the runway: lift, no pitch torque, no trails.
    f.place({0, 0.5f, 0}, {}, {0, 0, static_cast<float>(kTakeOff)});
    f.move();  // first probe
    f.place({0, 0.5f, 0}, {}, {0, 0, static_cast<float>(kTakeOff)});
    f.move(0, -1.0f);
    f.frame();
    EXPECT_GT(f.rb->velocity().y, 0.0f);
    EXPECT_LT(std::abs(f.rb->angularVelocity().x), 1e-3f);
    EXPECT_FALSE(f.ac->Trails->activeSelf());
    // Just above it the stick pitches the nose too.
    f.place({0, 0.5f, 0}, {}, {0, 0, kTakeOff + 1.0f});
    f.move(0, -1.0f);
    f.frame();
    EXPECT_GT(std::abs(f.rb->angularVelocity().x), 1e-3f);
    EXPECT_TRUE(f.ac->Trails->activeSelf());
}

TEST(AeroplaneControllerGround, AltitudeIsZeroOnTheGroundAndGoesToTheReadout) {
    FlightWorld f;
    f.place({0, 0.5f, 0});
    f.move();
    f.move();
    EXPECT_FLOAT_EQ(f.ac->Altitude, 0.0f);
    f.place({0, 60.0f, 0}, {}, {0, 0, 30});
    f.move();  // isOnGround from the step before
    f.move();
    EXPECT_NEAR(f.ac->Altitude, 60.0f, 0.01f);
    EXPECT_NEAR(f.menu->jetAltitude, 60.0f, 0.01f);
    f.frame();
    EXPECT_EQ(f.menu->alitiudeText->text, "60 m");
}

// Brings the plane from flight down onto the ground at `speed` and runs one judged step.
void touchDown(FlightWorld& f, float speed) {
    f.place({0, 60, 0}, {}, {0, 0, speed});
    f.move();
    EXPECT_TRUE(f.gm->inAir);
    f.place({0, 0.5f, 0}, {}, {0, 0, speed});
    f.move();
}

TEST(AeroplaneControllerTouchdown, TooFastOrGearUpIsACrash) {
    struct Case {
        float speed;
        bool gearUp, crash;
    } cases[] = {{kTakeOff - 0.5f, false, false}, {static_cast<float>(kTakeOff), false, true},
                 {kTakeOff + 10.0f, false, true}, {10.0f, true, true}};
    for (const auto& c : cases) {
        FlightWorld f;
        f.gm->tyresClosed = c.gearUp;
        touchDown(f, c.speed);
        EXPECT_EQ(f.gm->jetDestroyed, c.crash) << c.speed << (c.gearUp ? " gear up" : "");
        EXPECT_EQ(f.gm->LevelGotFailed, c.crash);
        EXPECT_EQ(f.gm->inAir, c.crash) << "a good touchdown clears inAir, a crash leaves it";
        EXPECT_EQ(f.parts->jetExploded, c.crash);
    }
}

TEST(AeroplaneControllerTouchdown, ExitButtonShowsWhenStoppedOnTheGround) {
    FlightWorld f;
    f.place({0, 0.5f, 0});
    f.move();
    f.move();
    EXPECT_FALSE(f.gm->EnterExitAeroplaneBtn->activeSelf()) << "not in the plane";
    // The pilot is in the plane once it has been chosen; a stopped plane offers the exit.
    auto enter = [&](bool on) {
        sky::FieldRef r = sky::findField(*f.gm, "isEnteredInPlane");
        ASSERT_TRUE(sky::setFieldFromText(r, on ? "true" : "false"));
    };
    enter(true);
    f.move();
    EXPECT_TRUE(f.gm->EnterExitAeroplaneBtn->activeSelf());
    EXPECT_EQ(f.gm->Player->transform().position(), f.ac->playerSpawnPos->transform().position());
    f.place({0, 0.5f, 0}, {}, {0, 0, 6});
    f.move();
    EXPECT_FALSE(f.gm->EnterExitAeroplaneBtn->activeSelf());
    f.gm->isSmallLevelsMode = true;
    f.place({0, 0.5f, 0});
    f.move();
    EXPECT_FALSE(f.gm->EnterExitAeroplaneBtn->activeSelf());
}

TEST(AeroplaneControllerWater, OneCrashAndNoneOnThePlannedWaterLanding) {
    {
        FlightWorld f;
        f.place({0, 2.0f, 1000}, {}, {0, 0, 15});
        f.move();
        EXPECT_TRUE(f.gm->crashedInWater);
        EXPECT_TRUE(f.gm->LevelGotFailed);
        EXPECT_EQ(f.plane->find("Splash(Clone)") != nullptr, true);
        f.move();  // a second contact adds nothing
        int splashes = 0;
        for (const auto& c : f.plane->children()) splashes += c->name == "Splash(Clone)";
        EXPECT_EQ(splashes, 1);
        EXPECT_FALSE(f.gm->jetDestroyed);
        f.seconds(0.5f);  // the explosion follows 0.4 s later
        EXPECT_TRUE(f.gm->jetDestroyed);
    }
    {
        FlightWorld f;
        f.gm->level5WaterCollision = true;
        f.place({0, 2.0f, 1000}, {}, {0, 0, 15});
        f.move();
        EXPECT_FALSE(f.gm->crashedInWater);
        EXPECT_FALSE(f.gm->LevelGotFailed);
    }
}

TEST(AeroplaneControllerSpeed, AirPlaneSpeedIsTheBodysSpeedOrZero) {
    FlightWorld f;
    f.place({0, 50, 0}, {}, {3, 4, 0});
    EXPECT_NEAR(f.ac->airPlaneSpeed(), 5.0f, 1e-4f);
    sky::Object& bare = f.world.createObject("Bare");
    auto& lone = bare.addComponent<AeroplaneController>();
    EXPECT_FLOAT_EQ(lone.airPlaneSpeed(), 0.0f);
}

TEST(AeroplaneControllerStart, WheelsGetTheirMotorTorque) {
    sky::WheelCollider* wheel = nullptr;
    FlightWorld f(false, true, [&](FlightWorld& f) {
        sky::Object& gear = f.world.createObject("Gear", f.plane);
        wheel = &f.world.createObject("Wheel", &gear).addComponent<sky::WheelCollider>();
    });
    EXPECT_FLOAT_EQ(wheel->motorTorque, AeroplaneController::kWheelMotorTorque);
}

}  // namespace
