/*
 * Places rings, an escort jet, a walking passenger and stars from a single table of positions.
 * Copies of the escort and walk points get their ground heights before the builders use them,
 * while rings and stars go in as written. The stars hang from a root object of their own, which is
 * returned.
 */
#include "content/objectives/test_course.h"

#include <array>

#include <fmt/format.h>

#include "content/airport/airport_layout.h"
#include "content/objectives/objective_templates.h"
#include "content/planes/planes.h"
#include "content/progress_stores.h"

namespace content {

namespace {

// The escort is the fast jet.
constexpr int kEscortPlane = 4;

struct TestCourseLayout {
    // Each ring lies (-500, 0, 300) from the one before, about 583 m, so the course is straight.
    std::array<glm::vec3, 3> rings{{{-900.0f, 150.0f, -100.0f}, {-1400.0f, 150.0f, 200.0f}, {-1900.0f, 150.0f, 500.0f}}};
    // Take-off run on the grass east of the runway, a loop round the west of the island, landing.
    std::array<glm::vec3, 10> escortPath{{{120.0f, 0.0f, -800.0f},
                                          {120.0f, 0.0f, -450.0f},
                                          {120.0f, 25.0f, 100.0f},
                                          {120.0f, 110.0f, 800.0f},
                                          {-200.0f, 150.0f, 1500.0f},
                                          {-700.0f, 150.0f, 900.0f},
                                          {-800.0f, 150.0f, -600.0f},
                                          {-400.0f, 120.0f, -1500.0f},
                                          {120.0f, 40.0f, -1400.0f},
                                          {120.0f, 0.0f, -1000.0f}}};
    // Along the apron's south edge, toward the terminal.
    std::array<glm::vec3, 5> passengerWalk{{{-230.0f, 0.0f, -175.0f},
                                            {-240.0f, 0.0f, -185.0f},
                                            {-255.0f, 0.0f, -195.0f},
                                            {-270.0f, 0.0f, -200.0f},
                                            {-285.0f, 0.0f, -205.0f}}};
    std::array<glm::vec3, 3> stars{{{-1000.0f, 150.0f, 200.0f}, {-600.0f, 120.0f, 1800.0f}, {-222.0f, 1.6f, -170.0f}}};
};
constexpr TestCourseLayout kTestCourse{};
static_assert(kTestCourse.stars.size() <= static_cast<std::size_t>(kEnvironmentStarSlots),
              "every environment star needs a slot in the shared record");

}  // namespace

sky::Object& buildTestCourse(sky::World& world) {
    const TestCourseLayout& c = kTestCourse;
    sky::Object& course = world.createObject("TestCourse");
    // Mirroring the second ring through the first gives the entry point: (-900, 150, -100) + (500,
    // 0, -300) = (-400, 150, -400). The first ring then has no turn to bisect.
    buildRingCourse(world, &course, "Rings", c.rings, RingKind::Story, c.rings[0] + (c.rings[0] - c.rings[1]));  // entered straight

    // The escort stands on its wheels: the path's ground points are at its rest height.
    std::array<glm::vec3, c.escortPath.size()> path = c.escortPath;
    // Only heights of exactly 0 are lifted: the first two points and the last. Airborne points
    // such as 25 keep theirs.
    for (glm::vec3& p : path)
        if (p.y == 0.0f) p.y = planeRestHeight(kEscortPlane);
    sky::Object& escortPath = buildPath(world, &course, "EscortPath", path);
    buildEscortJet(world, &course, "EscortJet", kEscortPlane, escortPath);

    std::array<glm::vec3, c.passengerWalk.size()> walk = c.passengerWalk;
    // The table's walk heights are overwritten, so only its x and z count.
    for (glm::vec3& p : walk) p.y = kAirportLayout.apronTop;
    buildWalkingPassenger(world, &course, "Passenger", walk);

    sky::Object& stars = world.createObject("StarsInEnv");
    const sky::Template star = starTemplate();
    // Creation order sets the sibling index and so the save slot: reordering the table would swap
    // which stars count as collected.
    for (std::size_t i = 0; i < c.stars.size(); ++i)
        world.instantiate(star, c.stars[i], glm::quat(1, 0, 0, 0), &stars).name = fmt::format("Star{}", i);
    return stars;
}

}  // namespace content
