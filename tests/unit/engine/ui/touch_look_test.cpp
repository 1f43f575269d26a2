// Fingers on free screen swing the camera through the pointer axes, each finger alone: a thumb
// on a control adds nothing, the mouse feeds the axes itself, and the added motion lasts one frame.
#include "engine/ui/joystick.h"
#include "ui_fixture.h"

namespace {

// Reads the pointer axes at the end of each frame, as the frame's cameras saw them.
struct Probe : sky::WorldSystem {
    sky::World& world;
    glm::vec2 seen{0.0f};
    explicit Probe(sky::World& w) : world(w) {}
    void endFrame() override { seen = {world.input().axis("Mouse X"), world.input().axis("Mouse Y")}; }
};

class TouchLook : public uitest::UiFixture {
protected:
    sky::Object& stick = widget("Stick", {200, 200}, {200, 200});
    sky::Joystick& joy = stick.addComponent<sky::Joystick>();
    Probe& probe = world.addSystem(std::make_unique<Probe>(world));
    void touchDown(int id, glm::vec2 at, bool touch = true) {
        world.input().pointers().push_back(sky::Pointer{id, at, true, true, false, touch});
        frame();
    }
    glm::vec2 lookWhileMoving(int id, glm::vec2 to) {
        move(id, to);
        return probe.seen;
    }
    glm::vec2 lookNow() { return {world.input().axis("Mouse X"), world.input().axis("Mouse Y")}; }
};

}  // namespace

TEST_F(TouchLook, OnlyFingersOnFreeScreenSwingTheAxesEachAlone) {
    world.input().pixelsPerDp = 2.0f;
    touchDown(1, {200, 200});    // the thumb on the stick
    touchDown(2, {900, 400});    // a finger on empty screen
    EXPECT_TRUE(ui.touchLooking());
    // The thumb's motion is the stick's alone.
    EXPECT_EQ(lookWhileMoving(1, {260, 200}), glm::vec2(0.0f));
    EXPECT_GT(joy.horizontal(), 0.0f);
    // 40 pixels right, 20 up at 2 pixels a dp: 20 x 10 dp, 0.1 a dp.
    const glm::vec2 seen = lookWhileMoving(2, {940, 420});
    EXPECT_NEAR(seen.x, 2.0f, 1e-5f);
    EXPECT_NEAR(seen.y, 1.0f, 1e-5f);
    EXPECT_EQ(lookNow(), glm::vec2(0.0f));  // one frame's motion only
    // The mouse (not a touch) gives no more than its own motion, which the platform sets.
    up(2);
    touchDown(3, {900, 400}, false);
    EXPECT_FALSE(ui.touchLooking());
    world.input().setAxis("Mouse X", 0.5f);
    EXPECT_EQ(lookWhileMoving(3, {990, 400}), glm::vec2(0.5f, 0.0f));
    up(1);
    up(3);
    EXPECT_FALSE(ui.touchLooking());
}
