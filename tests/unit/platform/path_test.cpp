// The path package: where a distance along a path lands for each end behaviour, the closest
// distance to a point, the smooth curve through its control points, and the change notification
// that never reaches a destroyed listener.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "platform/path/spline.h"

namespace {

using sky::PathEnd;
using sky::SplineCurve;

// A straight path 10 long along +z: distance d is the point (0, 0, d).
const SplineCurve kStraight({{0, 0, 0}, {0, 0, 10}}, false);

// On the straight path a distance equals its z, so one number describes the expected point.
struct AtDistance {
    PathEnd end;
    float distance;
    float z;
};

TEST(SplinePath, PointAtDistanceFollowsTheEndBehaviour) {
    // On a length of 10, Loop wraps: 12 gives 2 and -3 gives 7. Reverse runs there and back over
    // 20: 12 gives 20 - 12 = 8, and 21 gives 1. Stop clamps to 0 and 10, even for 1e30.
    const AtDistance cases[] = {
        {PathEnd::Loop, 0.0f, 0.0f},     {PathEnd::Loop, 4.0f, 4.0f},    {PathEnd::Loop, 12.0f, 2.0f},
        {PathEnd::Loop, -3.0f, 7.0f},    {PathEnd::Loop, 30.0f, 0.0f},   {PathEnd::Reverse, 12.0f, 8.0f},
        {PathEnd::Reverse, 21.0f, 1.0f}, {PathEnd::Reverse, -2.0f, 2.0f}, {PathEnd::Stop, 12.0f, 10.0f},
        {PathEnd::Stop, -5.0f, 0.0f},    {PathEnd::Stop, 10.0f, 10.0f},  {PathEnd::Stop, 1e30f, 10.0f},
    };
    for (const AtDistance& c : cases) {
        const glm::vec3 p = kStraight.pointAtDistance(c.distance, c.end);
        EXPECT_NEAR(p.z, c.z, 1e-3f) << "end " << static_cast<int>(c.end) << " at " << c.distance;
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    }
}

TEST(SplinePath, ClosestDistanceAlongThePath) {
    struct Case {
        glm::vec3 point;
        float distance;
    };
    // The sideways and upward offsets drop out, so (5, 3, 4) gives 4; points beyond either end
    // give that end.
    const Case cases[] = {{{5, 3, 4}, 4.0f}, {{0, 0, -20}, 0.0f}, {{1, 0, 50}, 10.0f}, {{0, 0, 10}, 10.0f}};
    for (const Case& c : cases) EXPECT_NEAR(kStraight.closestDistanceAlongPath(c.point), c.distance, 1e-3f);

    // On a curve, the closest distance leads back to the nearest point.
    const SplineCurve bend({{0, 0, 0}, {0, 0, 50}, {50, 0, 50}, {50, 0, 100}}, false);
    for (float d : {5.0f, 40.0f, 77.0f, 120.0f}) {
        const glm::vec3 p = bend.pointAtDistance(d);
        // The curve lies flat at y = 0, so raising a point straight up leaves its nearest place on
        // the curve unchanged and the original distance must come back.
        EXPECT_NEAR(bend.closestDistanceAlongPath(p + glm::vec3(0, 2, 0)), d, 0.05f) << d;
    }
}

TEST(SplinePath, PassesThroughEveryControlPointSmoothly) {
    const std::vector<glm::vec3> controls{{0, 0, 0}, {0, 10, 100}, {80, 40, 150}, {120, 40, 60}};
    const SplineCurve curve(controls, false, 32);
    for (const glm::vec3& c : controls) {
        const float d = curve.closestDistanceAlongPath(c);
        EXPECT_LT(glm::distance(curve.pointAtDistance(d, PathEnd::Stop), c), 1e-3f);
    }
    // Arc length: walking in small steps covers the table's length, with no jump between samples.
    glm::vec3 last = curve.pointAtDistance(0.0f, PathEnd::Stop);
    float walked = 0.0f;
    for (float d = 0.5f; d <= curve.length(); d += 0.5f) {
        const glm::vec3 p = curve.pointAtDistance(d, PathEnd::Stop);
        // Equal distances must give equal steps in space. A curve sampled by its raw parameter
        // would move faster on long segments and fail.
        EXPECT_NEAR(glm::distance(p, last), 0.5f, 0.01f) << d;
        walked += glm::distance(p, last);
        last = p;
    }
    // The walk may stop up to 0.5 short of the end, and straight steps cut the bends slightly; 0.6
    // covers both.
    EXPECT_NEAR(walked, curve.length(), 0.6f);
    // The rotation faces along the path, and turns little from one step to the next.
    for (float d = 1.0f; d < curve.length(); d += 1.0f) {
        // The direction of travel is estimated from half a unit on either side of d. Past the end,
        // Stop holds the last point, so the difference still points forward.
        const glm::vec3 ahead = curve.pointAtDistance(d + 0.5f, PathEnd::Stop) - curve.pointAtDistance(d - 0.5f, PathEnd::Stop);
        EXPECT_LT(sky::math::angleBetween(sky::math::forward(curve.rotationAtDistance(d, PathEnd::Stop)), ahead), 3.0f) << d;
    }
}

TEST(SplinePath, ClosedLoopComesBackToItsStart) {
    const SplineCurve loop({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, true);
    EXPECT_TRUE(loop.closed());
    EXPECT_LT(glm::distance(loop.pointAtDistance(loop.length()), glm::vec3(0.0f)), 1e-3f);
    // The four sides make the loop at least 400 long, so this is a point just before the end. It
    // is near the start only if a segment really joins the last point to the first.
    EXPECT_LT(glm::distance(loop.pointAtDistance(loop.length() * 0.999f), glm::vec3(0.0f)), 1.0f);
}

TEST(SplinePath, EmptyAndSinglePointPathsAnswerSafely) {
    const SplineCurve none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.length(), 0.0f);
    EXPECT_EQ(none.pointAtDistance(5.0f), glm::vec3(0.0f));
    EXPECT_EQ(none.closestDistanceAlongPath({1, 2, 3}), 0.0f);
    // A single point has no length, so there is nothing to wrap or mirror by; each distance must
    // give the point itself, facing +z.
    const SplineCurve one({{3, 4, 5}}, true);
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one.pointAtDistance(100.0f, PathEnd::Reverse), glm::vec3(3, 4, 5));
    EXPECT_EQ(sky::math::forward(one.rotationAtDistance(2.0f)), glm::vec3(0, 0, 1));
    // NaN fails every comparison and can slip through a plain clamp, so it needs its own answer:
    // the start of the path.
    EXPECT_EQ(kStraight.pointAtDistance(std::nanf(""), PathEnd::Loop), glm::vec3(0.0f));
}

TEST(SplineObject, BuildsFromChildrenAndTellsOnlyLivingListeners) {
    sky::World world;
    sky::Object& path = world.createObject("Path");
    // Children are placed before the component is added, as the curve is read below without a
    // Refresh().
    for (int i = 0; i < 3; ++i) world.createObject("P", &path).transform().setPosition({0, 0, 10.0f * i});
    auto& spline = path.addComponent<sky::Spline>();
    EXPECT_NEAR(spline.curve().length(), 20.0f, 1e-3f);

    int heardByKept = 0, heardByGone = 0;
    sky::Object& keeper = world.createObject("Keeper");
    sky::Object& goner = world.createObject("Goner");
    // Each subscription is tied to the lifetime of an object, which is what lets it end without an
    // explicit unsubscribe.
    spline.subscribe(keeper.lifetime(), [&] { ++heardByKept; });
    spline.subscribe(goner.lifetime(), [&] { ++heardByGone; });
    spline.Refresh();
    EXPECT_EQ(heardByKept, 1);
    EXPECT_EQ(heardByGone, 1);

    world.destroy(goner);
    world.frame(0.02f);
    // Moving the last child from z = 20 to 30 gives the rebuild something to show: the length
    // grows to 30.
    path.child(2)->transform().setPosition({0, 0, 30});
    spline.Refresh();
    EXPECT_NEAR(spline.curve().length(), 30.0f, 1e-3f);
    EXPECT_EQ(heardByKept, 2);
    EXPECT_EQ(heardByGone, 1);
    // The dead listener must be removed from the list, not merely skipped.
    EXPECT_EQ(spline.listenerCount(), 1u);
}

}  // namespace
