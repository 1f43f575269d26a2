#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace m = sky::math;

namespace {

constexpr float kVecTol = 1e-5f;

void expectVec(glm::vec3 actual, glm::vec3 expected, float tol = kVecTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Two rotations are the same when the angle between them is (nearly) zero, whatever the sign.
void expectSameRotation(const glm::quat& a, const glm::quat& b, float tolDegrees = 1e-3f) {
    EXPECT_LT(m::angle(a, b), tolDegrees) << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z
                                          << ") b=(" << b.w << "," << b.x << "," << b.y << "," << b.z << ")";
}

// Compares angles in degrees modulo 360.
void expectAngles(glm::vec3 actual, glm::vec3 expected, float tol) {
    EXPECT_NEAR(m::deltaAngle(actual.x, expected.x), 0.0f, tol) << "pitch " << actual.x;
    EXPECT_NEAR(m::deltaAngle(actual.y, expected.y), 0.0f, tol) << "yaw " << actual.y;
    EXPECT_NEAR(m::deltaAngle(actual.z, expected.z), 0.0f, tol) << "roll " << actual.z;
}

TEST(MathAxes, YawPitchRollDirections) {
    // Positive yaw turns forward toward right; positive pitch turns it down; positive roll turns
    // right toward up.
    expectVec(m::forward(m::fromEuler({0, 90, 0})), {1, 0, 0});
    expectVec(m::forward(m::fromEuler({90, 0, 0})), {0, -1, 0});
    expectVec(m::up(m::fromEuler({90, 0, 0})), {0, 0, 1});
    expectVec(m::right(m::fromEuler({0, 0, 90})), {0, 1, 0});
    expectVec(m::forward(m::fromEuler({0, -90, 0})), {-1, 0, 0});
    // Identity is the local frame itself.
    const glm::quat id(1, 0, 0, 0);
    expectVec(m::right(id), {1, 0, 0});
    expectVec(m::up(id), {0, 1, 0});
    expectVec(m::forward(id), {0, 0, 1});
    // angleAxis agrees with the Euler axes.
    expectSameRotation(m::angleAxis(90, {0, 1, 0}), m::fromEuler({0, 90, 0}));
    expectSameRotation(m::angleAxis(-30, {0, 0, 5}), m::fromEuler({0, 0, -30}));
    expectSameRotation(m::angleAxis(45, {0, 0, 0}), id);
}

TEST(MathAxes, EulerOrderIsRollThenPitchThenYaw) {
    // Pitch 30 down, then yaw 90: the nose points right and 30° below the horizon.
    expectVec(m::forward(m::fromEuler({30, 90, 0})), {std::cos(glm::radians(30.0f)), -0.5f, 0});
    // Roll 90 first (right → up), then pitch 90 (up → forward): right ends up forward.
    expectVec(m::right(m::fromEuler({90, 0, 90})), {0, 0, 1});
    const glm::quat composed = m::angleAxis(20, {0, 1, 0}) * m::angleAxis(30, {1, 0, 0}) *
                               m::angleAxis(40, {0, 0, 1});
    expectSameRotation(m::fromEuler({30, 20, 40}), composed);
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;  // what reads back, each in [0, 360)
    float tol = 2e-3f;
};

TEST(MathEuler, RoundTripTable) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 765, 0}, {0, 45, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 180, 0}, {45, 180, 0}},
        {{0, 0, -90}, {0, 0, 270}},
        {{0, 0, 180}, {0, 0, 180}},
        {{30, 200, 300}, {30, 200, 300}},
        // Pitch past the vertical reads back as the equivalent pitch below 90.
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // Close to the vertical all three angles still come back.
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
        {{-89.9f, 30, 20}, {270.1f, 30, 20}},
        // A float quaternion this close to the lock only holds yaw and roll apart to ~0.02°.
        {{89.99f, 123, 45}, {89.99f, 123, 45}, 0.05f},
        // Straight up or down: yaw and roll turn about the same axis, so roll reads 0 and yaw
        // carries the combined turn.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{270, 0, 0}, {270, 0, 0}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "in (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
        const glm::quat q = m::fromEuler(c.in);
        const glm::vec3 e = m::toEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        expectAngles(e, c.out, c.tol);
        expectSameRotation(m::fromEuler(e), q);
    }
}

TEST(MathEuler, ReadBackIsAlwaysInRangeAndRebuildsTheRotation) {
    // A sweep that includes angles a hair below 0 and 360 and the approach to ±90 pitch, where a
    // careless reading gives 360, -0 or NaN, or angles that no longer rebuild the rotation.
    const float pitches[] = {-90, -89.9999f, -89.999f, -45, -1e-6f, 0, 1e-6f, 30, 89.99f, 89.9999f,
                             90, 135, 359.99999f};
    const float others[] = {-1e-6f, 0, 1e-6f, 17, 90, 179.9999f, 180, 270, 359.9999f};
    for (float p : pitches) {
        for (float y : others) {
            for (float r : others) {
                SCOPED_TRACE(testing::Message() << "(" << p << ", " << y << ", " << r << ")");
                const glm::quat q = m::fromEuler({p, y, r});
                const glm::vec3 e = m::toEuler(q);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_TRUE(e[i] >= 0.0f && e[i] < 360.0f) << e[i];
                    ASSERT_FALSE(std::signbit(e[i]));
                }
                expectSameRotation(m::fromEuler(e), q, 0.01f);
            }
        }
    }
}

TEST(MathRotation, LookRotation) {
    // A level look along an axis is a pure yaw.
    expectSameRotation(m::lookRotation({1, 0, 0}), m::fromEuler({0, 90, 0}));
    expectSameRotation(m::lookRotation({0, 0, -3}), m::fromEuler({0, 180, 0}));
    expectSameRotation(m::lookRotation({0, -1, 1}), m::fromEuler({45, 0, 0}));

    // Any direction: forward matches and up stays on the hint's side, perpendicular to forward.
    const glm::vec3 dir = glm::normalize(glm::vec3(2, 1, -3));
    const glm::quat q = m::lookRotation(dir * 7.0f);
    expectVec(m::forward(q), dir);
    EXPECT_NEAR(glm::dot(m::up(q), dir), 0.0f, 1e-5f);
    EXPECT_GT(m::up(q).y, 0.0f);

    // A custom up rolls the body.
    const glm::quat rolled = m::lookRotation({0, 0, 1}, {1, 0, 0});
    expectVec(m::forward(rolled), {0, 0, 1});
    expectVec(m::up(rolled), {1, 0, 0});

    // Degenerate inputs give a usable rotation, never NaN.
    expectSameRotation(m::lookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0));
    expectVec(m::forward(m::lookRotation({0, 5, 0})), {0, 1, 0});
    expectVec(m::forward(m::lookRotation({0, -1, 0})), {0, -1, 0});
    expectVec(m::forward(m::lookRotation({1, 0, 0}, {0, 0, 0})), {1, 0, 0});
    expectVec(m::forward(m::lookRotation({0, 0, -1}, {0, 0, 1})), {0, 0, -1});
}

TEST(MathRotation, AngleBetweenRotations) {
    const glm::quat id(1, 0, 0, 0);
    const glm::quat yaw90 = m::fromEuler({0, 90, 0});
    EXPECT_NEAR(m::angle(id, yaw90), 90.0f, 1e-4f);
    EXPECT_NEAR(m::angle(id, -yaw90), 90.0f, 1e-4f);  // q and -q are one rotation
    EXPECT_NEAR(m::angle(yaw90, -yaw90), 0.0f, 1e-4f);
    EXPECT_NEAR(m::angle(id, m::fromEuler({0, 270, 0})), 90.0f, 1e-4f);
    EXPECT_NEAR(m::angle(id, m::fromEuler({0.01f, 0, 0})), 0.01f, 1e-5f);  // acos would read 0
}

TEST(MathRotation, RotateTowardsStepsAlongShorterArcWithoutOvershoot) {
    const glm::quat id(1, 0, 0, 0);
    const glm::quat yaw90 = m::fromEuler({0, 90, 0});
    expectSameRotation(m::rotateTowards(id, yaw90, 30), m::fromEuler({0, 30, 0}));
    expectSameRotation(m::rotateTowards(id, yaw90, 100), yaw90);
    expectSameRotation(m::rotateTowards(id, yaw90, 0), id);
    expectSameRotation(m::rotateTowards(id, yaw90, -10), id);
    // Yaw 270 is 90° the other way: step left, not 270° right.
    expectSameRotation(m::rotateTowards(id, m::fromEuler({0, 270, 0}), 30), m::fromEuler({0, -30, 0}));
    // The sign of the target quaternion does not matter.
    expectSameRotation(m::rotateTowards(id, -yaw90, 30), m::fromEuler({0, 30, 0}));

    // Repeated steps arrive exactly and stay.
    glm::quat q = m::fromEuler({10, 20, 30});
    const glm::quat target = m::fromEuler({-40, 200, 5});
    for (int i = 0; i < 200; ++i) q = m::rotateTowards(q, target, 1.5f);
    expectSameRotation(q, target, 1e-3f);
}

TEST(MathRotation, Slerp) {
    const glm::quat id(1, 0, 0, 0);
    const glm::quat yaw60 = m::fromEuler({0, 60, 0});
    expectSameRotation(m::slerp(id, yaw60, 0.5f), m::fromEuler({0, 30, 0}));
    expectSameRotation(m::slerp(id, yaw60, 2.0f), yaw60);
    expectSameRotation(m::slerp(id, yaw60, -1.0f), id);
    expectSameRotation(m::slerpUnclamped(id, yaw60, 1.5f), m::fromEuler({0, 90, 0}));
    // The shorter arc, whichever sign the target has.
    expectSameRotation(m::slerp(id, -m::fromEuler({0, 90, 0}), 0.5f), m::fromEuler({0, 45, 0}));
    expectSameRotation(m::slerp(id, m::fromEuler({0, 300, 0}), 0.5f), m::fromEuler({0, -30, 0}));
    EXPECT_NEAR(glm::length(m::slerp(id, yaw60, 0.3f)), 1.0f, 1e-6f);
}

TEST(MathVectors, AnglesAndProjections) {
    const glm::vec3 fwd(0, 0, 1), rgt(1, 0, 0), upv(0, 1, 0);
    EXPECT_NEAR(m::angleBetween(fwd, rgt), 90.0f, 1e-5f);
    EXPECT_NEAR(m::angleBetween(fwd, -fwd), 180.0f, 1e-5f);
    EXPECT_NEAR(m::angleBetween(fwd * 3.0f, fwd), 0.0f, 1e-5f);
    EXPECT_NEAR(m::angleBetween(rgt, {1, 1e-4f, 0}), glm::degrees(1e-4f), 1e-7f);
    EXPECT_EQ(m::angleBetween({0, 0, 0}, fwd), 0.0f);
    // Turning forward to right is a positive turn about up, as a positive yaw is.
    EXPECT_NEAR(m::signedAngle(fwd, rgt, upv), 90.0f, 1e-5f);
    EXPECT_NEAR(m::signedAngle(rgt, fwd, upv), -90.0f, 1e-5f);
    EXPECT_NEAR(m::signedAngle(fwd, m::forward(m::fromEuler({0, 37, 0})), upv), 37.0f, 1e-4f);
    EXPECT_NEAR(m::signedAngle(fwd, {0, -1, 0}, rgt), 90.0f, 1e-5f);  // pitch down is positive

    expectVec(m::project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    expectVec(m::projectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    expectVec(m::project({3, 4, 5}, {0, 0, 0}), {0, 0, 0});
    expectVec(m::projectOnPlane({3, 4, 5}, {0, 0, 0}), {3, 4, 5});
}

TEST(MathMatrix, TrsAppliesScaleThenRotationThenTranslation) {
    const glm::mat4 mtx = m::trs({10, 0, 0}, m::fromEuler({0, 90, 0}), {2, 3, 4});
    const glm::vec4 p = mtx * glm::vec4(0, 1, 1, 1);
    // (0,1,1) scaled → (0,3,4), yawed 90 → (4,3,0), moved → (14,3,0).
    expectVec(glm::vec3(p), {14, 3, 0}, 1e-4f);
    const glm::vec4 dir = mtx * glm::vec4(0, 0, 1, 0);
    expectVec(glm::vec3(dir), {4, 0, 0}, 1e-4f);
}

TEST(MathScalar, DeltaAngleAndWrapTable) {
    struct Case {
        float a, b, delta;
    };
    const Case cases[] = {
        {0, 90, 90},      {90, 0, -90},   {0, 180, 180},  {180, 0, 180},   {0, -180, 180},
        {350, 10, 20},    {10, 350, -20}, {0, 540, 180},  {720, 0, 0},     {0, 360, 0},
        {0, 181, -179},   {0, -181, 179}, {-170, 170, -20}, {1e6f, 1e6f + 90, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        const float d = m::deltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.delta, 1e-3f);
        EXPECT_TRUE(d > -180.0f && d <= 180.0f);
    }
    EXPECT_FALSE(std::signbit(m::deltaAngle(10, 10)));

    const float wraps[][2] = {{180, 180}, {-180, 180}, {190, -170}, {540, 180},
                              {-540, 180}, {360, 0},   {-10, -10},  {725, 5}};
    for (const auto& w : wraps) EXPECT_NEAR(m::wrapAngle180(w[0]), w[1], 1e-4f) << w[0];
}

TEST(MathScalar, RepeatPingPongClamp) {
    EXPECT_FLOAT_EQ(m::repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(m::repeat(-1, 360), 359);
    EXPECT_EQ(m::repeat(360, 360), 0);
    EXPECT_LT(m::repeat(-1e-7f, 360), 360.0f);  // rounds to 360 without care
    EXPECT_EQ(m::repeat(5, 0), 0);
    EXPECT_FLOAT_EQ(m::pingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(m::pingPong(2, 2), 2);
    EXPECT_FLOAT_EQ(m::pingPong(4, 2), 0);
    EXPECT_FLOAT_EQ(m::pingPong(-1, 2), 1);
    EXPECT_EQ(m::pingPong(1, 0), 0);

    EXPECT_EQ(m::clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(m::clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(m::clamp(0.5f, 1.0f, 0.0f), 1.0f);  // inverted bounds: lo wins
    EXPECT_EQ(m::clamp(7, 1, 5), 5);
    EXPECT_EQ(m::clamp01(1.5f), 1.0f);

    EXPECT_FLOAT_EQ(m::lerp(10, 20, 1.5f), 20);
    EXPECT_FLOAT_EQ(m::lerpUnclamped(10, 20, 1.5f), 25);
    expectVec(m::lerp({0, 0, 0}, {2, 4, 6}, -1.0f), {0, 0, 0});
    expectVec(m::lerpUnclamped({0, 0, 0}, {2, 4, 6}, 0.5f), {1, 2, 3});
    EXPECT_FLOAT_EQ(m::inverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(m::inverseLerp(20, 10, 25), 0.0f);
    EXPECT_EQ(m::inverseLerp(3, 3, 3), 0.0f);
    EXPECT_FLOAT_EQ(m::smoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(m::smoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(m::smoothStep(0, 10, 2), 10);

    EXPECT_TRUE(m::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(m::approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(m::approximately(1.0f, 1.001f));
}

TEST(MathStep, MoveTowards) {
    EXPECT_EQ(m::moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(m::moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(m::moveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    expectVec(m::moveTowards(glm::vec3(0), {3, 4, 0}, 2.5f), {1.5f, 2, 0});
    expectVec(m::moveTowards(glm::vec3(0), {3, 4, 0}, 5.0f), {3, 4, 0});
    expectVec(m::moveTowards({1, 1, 1}, {1, 1, 1}, 1.0f), {1, 1, 1});
    // Angles go the shorter way and land on the target itself.
    EXPECT_FLOAT_EQ(m::moveTowardsAngle(350, 10, 5), 355);
    EXPECT_FLOAT_EQ(m::moveTowardsAngle(10, 350, 5), 5);
    EXPECT_FLOAT_EQ(m::moveTowardsAngle(350, 10, 30), 10);
}

TEST(MathSmoothDamp, ConvergesWithoutOvershoot) {
    struct Case {
        float from, to, smoothTime, dt, startVelocity = 0;
    };
    // Includes steps much longer than the smoothing time, and arriving fast (a spring carrying
    // speed toward its target swings past it unless stopped there).
    const Case cases[] = {{0, 10, 0.3f, 1 / 60.0f},     {10, -5, 0.3f, 1 / 60.0f},
                          {0, 100, 0.1f, 0.5f},         {0, 1, 0.0f, 0.02f},
                          {-3, 7, 1.0f, 0.1f},          {0, 10, 0.3f, 1 / 60.0f, 100},
                          {0, -10, 0.5f, 0.1f, -80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " smooth " << c.smoothTime
                                        << " dt " << c.dt << " v0 " << c.startVelocity);
        float x = c.from, v = c.startVelocity;
        float prevDist = std::abs(c.to - c.from);
        for (int i = 0; i < 2000; ++i) {
            x = m::smoothDamp(x, c.to, v, c.smoothTime, c.dt);
            const float dist = std::abs(c.to - x);
            ASSERT_LE(dist, prevDist + 1e-6f) << "step " << i;
            ASSERT_TRUE(c.to > c.from ? x <= c.to : x >= c.to) << "overshoot at step " << i << ": " << x;
            prevDist = dist;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
}

TEST(MathSmoothDamp, TakesAboutSmoothTimeAndRespectsMaxSpeed) {
    // Critically damped: most of the way after about smoothTime, nearly there after 3×.
    float x = 0, v = 0;
    for (int i = 0; i < 30; ++i) x = m::smoothDamp(x, 1, v, 0.5f, 1 / 60.0f);
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 0.8f);
    for (int i = 0; i < 60; ++i) x = m::smoothDamp(x, 1, v, 0.5f, 1 / 60.0f);
    EXPECT_GT(x, 0.95f);

    x = 0, v = 0;
    float prev = 0;
    for (int i = 0; i < 120; ++i) {
        x = m::smoothDamp(x, 1000, v, 0.5f, 1 / 60.0f, 20.0f);
        EXPECT_LE((x - prev) * 60.0f, 20.0f * 1.01f) << "step " << i;
        prev = x;
    }
    EXPECT_GT(x, 30.0f);  // moving at close to the cap
}

TEST(MathSmoothDamp, ZeroStepChangesNothing) {
    float v = 2.0f;
    EXPECT_EQ(m::smoothDamp(5.0f, 5.0f, v, 0.3f, 0.0f), 5.0f);
    EXPECT_EQ(v, 2.0f);  // no 0/0 from the arrival check
    EXPECT_EQ(m::smoothDamp(1.0f, 5.0f, v, 0.3f, 0.0f), 1.0f);
    glm::vec3 vv(1, 0, 0);
    expectVec(m::smoothDamp(glm::vec3(2), glm::vec3(2), vv, 0.3f, 0.0f), glm::vec3(2));
    EXPECT_FALSE(std::isnan(vv.x));
}

TEST(MathSmoothDamp, VectorAndAngle) {
    glm::vec3 p(0), v(0);
    const glm::vec3 target(3, -4, 12);
    float prev = glm::length(target);
    for (int i = 0; i < 600; ++i) {
        p = m::smoothDamp(p, target, v, 0.25f, 1 / 30.0f);
        const float d = glm::length(target - p);
        ASSERT_LE(d, prev + 1e-5f);
        ASSERT_LE(glm::dot(p - target, target), 1e-4f) << "overshoot at step " << i;
        prev = d;
    }
    expectVec(p, target, 1e-3f);

    // From 350° to 10° goes up through 360, not down through 180.
    float a = 350, av = 0;
    for (int i = 0; i < 600; ++i) {
        const float next = m::smoothDampAngle(a, 10, av, 0.2f, 1 / 60.0f);
        ASSERT_GE(next, a - 1e-4f);
        a = next;
    }
    EXPECT_NEAR(m::deltaAngle(a, 10), 0.0f, 1e-2f);
}

}  // namespace
