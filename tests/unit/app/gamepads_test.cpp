// The controller path through SDL's own virtual pad: the same actions and axes as the keys,
// triggers as throttle, hot-plugging.
#include <gtest/gtest.h>

#include "app/input/virtual_pad.h"
#include "engine/core/world.h"
#include "support/scratch_dir.h"

namespace {

// The member order matters: the world is built from the folder's path, and is destroyed before the
// folder because members go in reverse order.
struct PadWorld {
    skytest::ScratchDir dir;
    sky::World world{sky::WorldConfig{dir.path()}};
    app::VirtualPad* pad = nullptr;
    PadWorld() {
        std::string why;
        auto made = app::VirtualPad::attach(world, why);
        EXPECT_TRUE(made) << why;
        // The world takes ownership and pad merely points into it. On failure pad stays null and
        // the constructor carries on, so each test asserts pad before using it.
        if (made) pad = &world.addSystem(std::move(made));
    }
    sky::Input& in() { return world.input(); }
    void frame() {
        // Clears the last frame's pressed and released edges before the pad is read; the other way
        // round, new edges would be lost.
        in().endFrame();
        pad->beginFrame();
    }
};

}  // namespace

TEST(Gamepads, ButtonsHoldTheirActions) {
    PadWorld w;
    ASSERT_TRUE(w.pad);
    EXPECT_EQ(w.pad->button("A", true), "");
    w.frame();
    EXPECT_TRUE(w.in().action("Engine"));
    EXPECT_TRUE(w.in().actionPressed("NavSubmit"));  // one button, two actions
    EXPECT_EQ(w.pad->button("A", false), "");
    w.frame();
    EXPECT_TRUE(w.in().actionReleased("Engine"));
    w.pad->button("DpadDown", true);
    w.frame();
    EXPECT_TRUE(w.in().actionPressed("NavDown"));
    EXPECT_FALSE(w.in().action("Engine"));
    w.pad->button("B", true);
    w.frame();
    EXPECT_TRUE(w.in().actionPressed("NavBack"));  // a page's Back, as Esc
    EXPECT_TRUE(w.in().action("AirBrakes"));
    // An unknown name is refused with a message that lists the valid ones, where a known one
    // returns an empty string.
    EXPECT_NE(w.pad->button("Turbo", true).find("buttons: A, B"), std::string::npos);
}

TEST(Gamepads, SticksAndTriggersAreTheJoystickAndThrottle) {
    PadWorld w;
    ASSERT_TRUE(w.pad);
    struct Case {
        const char* axis;
        float value;
        const char* reads;
        float expected;
    };
    // Rows run in order on one pad. Both triggers feed the Throttle axis, right as plus and left
    // as minus, so the right one goes back to 0 before the left is tried. Pushing the stick up is
    // negative for SDL and reads as positive Vertical.
    const Case cases[] = {
        {"leftx", 0.5f, "Horizontal", 0.5f},   {"leftx", 0.05f, "Horizontal", 0.0f},  // worn-stick drift
        {"lefty", -1.0f, "Vertical", 1.0f},    {"lefty", 0.0f, "Vertical", 0.0f},
        {"righttrigger", 1.0f, "Throttle", 1.0f}, {"righttrigger", 0.0f, "Throttle", 0.0f},
        {"lefttrigger", 1.0f, "Throttle", -1.0f}, {"lefttrigger", 0.0f, "Throttle", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(w.pad->axis(c.axis, c.value), "");
        w.frame();
        EXPECT_NEAR(w.in().axis(c.reads), c.expected, 1e-3f) << c.axis << " " << c.value;
    }
    // A trigger rests at 0 and has no negative side, so the value is refused.
    EXPECT_NE(w.pad->axis("lefttrigger", -0.5f), "");
}

TEST(Gamepads, UnpluggingLetsGoAndPluggingComesBack) {
    PadWorld w;
    ASSERT_TRUE(w.pad);
    w.pad->button("X", true);
    w.pad->axis("leftx", 1.0f);
    w.frame();
    ASSERT_TRUE(w.in().action("Brake"));
    EXPECT_EQ(w.pad->unplug(), "");
    // The button and stick were never let go by hand; unplugging has to release both, or the brake
    // would stay on.
    w.frame();
    EXPECT_FALSE(w.in().action("Brake"));
    EXPECT_FLOAT_EQ(w.in().axis("Horizontal"), 0.0f);
    EXPECT_NE(w.pad->button("X", true), "");
    EXPECT_EQ(w.pad->plug(), "");
    // Presses a button that was not held before, so the action can come only from the pad plugged
    // in again.
    w.pad->button("Y", true);
    w.frame();
    EXPECT_TRUE(w.in().action("Gear"));
}
