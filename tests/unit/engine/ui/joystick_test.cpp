#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

using sky::Joystick;
using Axes = Joystick::AxisOptions;

TEST(JoystickMath, DeadZoneAxisOptionsAndClamping) {
    struct Case {
        glm::vec2 raw;
        float deadZone;
        Axes axes;
        glm::vec2 out;
    };
    const Case cases[] = {
        {{0.5f, 0.0f}, 0.0f, Axes::Both, {0.5f, 0.0f}},
        {{0.0f, 0.0f}, 0.0f, Axes::Both, {0.0f, 0.0f}},
        {{0.1f, 0.1f}, 0.2f, Axes::Both, {0.0f, 0.0f}},      // inside the dead zone (|v| = 0.14)
        {{0.2f, 0.0f}, 0.2f, Axes::Both, {0.0f, 0.0f}},      // on its edge still reads 0
        {{0.21f, 0.0f}, 0.2f, Axes::Both, {0.21f, 0.0f}},    // just past it: the raw value, not rescaled
        {{3.0f, 4.0f}, 0.0f, Axes::Both, {0.6f, 0.8f}},      // beyond the rim: unit length, same direction
        {{0.5f, 0.7f}, 0.0f, Axes::Horizontal, {0.5f, 0.0f}},
        {{0.5f, 0.7f}, 0.0f, Axes::Vertical, {0.0f, 0.7f}},
        {{0.1f, 0.7f}, 0.2f, Axes::Horizontal, {0.0f, 0.0f}},  // the dead zone applies after the axis option
        {{2.0f, -5.0f}, 0.0f, Axes::Vertical, {0.0f, -1.0f}},
        {{NAN, 0.3f}, 0.0f, Axes::Both, {0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const glm::vec2 got = Joystick::shapeInput(c.raw, c.deadZone, c.axes);
        EXPECT_NEAR(got.x, c.out.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(got.y, c.out.y, 1e-5f) << c.raw.x << "," << c.raw.y;
    }
}

TEST(JoystickMath, SnappingByDirectionSector) {
    auto at = [](float deg, float r = 0.8f) {
        return glm::vec2(std::sin(glm::radians(deg)), std::cos(glm::radians(deg))) * r;  // 0 = up, 90 = right
    };
    struct Case {
        float angle;  // direction of the stick, degrees clockwise from up
        float x, y;   // snapped horizontal, vertical
    };
    const Case cases[] = {
        {0, 0, 1},    {20, 0, 1},   {25, 1, 1},  {45, 1, 1},     {65, 1, 1},   {70, 1, 0},  {90, 1, 0},
        {110, 1, 0},  {115, 1, -1}, {155, 1, -1}, {160, 0, -1},  {180, 0, -1}, {225, -1, -1}, {270, -1, 0},
        {315, -1, 1},
    };
    for (const auto& c : cases) {
        const glm::vec2 in = at(c.angle);
        EXPECT_EQ(Joystick::snap(in.x, in, true, Axes::Both), c.x) << c.angle;
        EXPECT_EQ(Joystick::snap(in.y, in, false, Axes::Both), c.y) << c.angle;
    }
    // A centred stick snaps to 0; a single-axis stick snaps by sign alone.
    EXPECT_EQ(Joystick::snap(0.0f, {0, 0}, true, Axes::Both), 0.0f);
    EXPECT_EQ(Joystick::snap(0.05f, {0.05f, 0}, true, Axes::Horizontal), 1.0f);
    EXPECT_EQ(Joystick::snap(-0.05f, {0, -0.05f}, false, Axes::Vertical), -1.0f);
}

// The player's response curve and inverted vertical shape what the game reads, not where the
// handle is drawn.
TEST(JoystickMath, ResponseCurveAndInversion) {
    sky::World world;
    auto& o = world.createObject("Stick");
    auto& j = o.addComponent<Joystick>();
    struct Case {
        float exponent;
        bool invert;
        glm::vec2 stick, reads;
    };
    const Case cases[] = {
        {1.0f, false, {0.5f, 0.0f}, {0.5f, 0.0f}},
        {2.0f, false, {0.5f, 0.0f}, {0.25f, 0.0f}},   // softer centre
        {2.0f, false, {0.6f, 0.8f}, {0.6f, 0.8f}},    // full deflection stays full
        {1.0f, true, {0.0f, 0.5f}, {0.0f, -0.5f}},
        {9.0f, false, {0.5f, 0.0f}, {0.0625f, 0.0f}}, // exponents past 4 are held at 4
        {NAN, false, {0.5f, 0.0f}, {0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        j.responseExponent = c.exponent;
        j.invertVertical = c.invert;
        ASSERT_TRUE(j.setStick(c.stick.x, c.stick.y));
        EXPECT_NEAR(j.horizontal(), c.reads.x, 1e-5f) << c.exponent;
        EXPECT_NEAR(j.vertical(), c.reads.y, 1e-5f) << c.exponent;
        EXPECT_EQ(j.input(), c.stick);
    }
}
