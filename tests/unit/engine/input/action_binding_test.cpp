// Keyboard and gamepad actions drive the HUD's own widgets, as fingers would.
#include <gtest/gtest.h>

#include "engine/input/action_binding.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "../ui/ui_fixture.h"

using namespace sky;

class ActionBindingTest : public uitest::UiFixture {};

TEST_F(ActionBindingTest, HeldActionHoldsTheButtonThenClicksIt) {
    Object& o = widget("EngineBtn", {1100, 100}, {120, 120});
    Button& b = o.addComponent<Button>();
    o.addComponent<ActionBinding>("Engine");
    std::vector<std::string> got;
    b.onPointerDownEvent.listen([&] { got.push_back("down"); });
    b.onPointerUpEvent.listen([&] { got.push_back("up"); });
    b.onClick.listen([&] { got.push_back("click"); });
    frame();
    world.input().setAction("Engine", true);
    frame();
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(b.isPressed());
    world.input().setAction("Engine", false);
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"down", "up", "click"}));

    // A button the player cannot press now is not pressed by the key either.
    b.interactable = false;
    world.input().setAction("Engine", true);
    frame();
    EXPECT_EQ(got.size(), 3u);
}

TEST_F(ActionBindingTest, AxisSlidesTheSliderAndStickAxesHoldTheJoystick) {
    Object& s = widget("Throttle", {1200, 360}, {60, 400});
    Slider& slider = s.addComponent<Slider>();
    s.addComponent<ActionBinding>().rate = 0.5f;
    Object& j = widget("Stick", {200, 200}, {240, 240});
    Joystick& stick = j.addComponent<Joystick>();
    j.addComponent<ActionBinding>();
    Object& t = widget("MapToggle", {640, 650}, {80, 80});
    Toggle& toggle = t.addComponent<Toggle>();
    t.addComponent<ActionBinding>("Map");
    frame();

    world.input().setAxis("Throttle", 1.0f);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(slider.value(), 0.5f, 0.02f);
    world.input().setAxis("Throttle", 0.0f);
    frame();
    EXPECT_NEAR(slider.value(), 0.5f, 0.02f);

    world.input().setAxis("Horizontal", 1.0f);
    frame();
    EXPECT_FLOAT_EQ(stick.horizontal(), 1.0f);
    EXPECT_TRUE(stick.held());
    world.input().setAxis("Horizontal", 0.0f);
    frame();
    EXPECT_FALSE(stick.held());
    EXPECT_FLOAT_EQ(stick.horizontal(), 0.0f);

    world.input().setAction("Map", true);
    frame();
    frame();  // held: one flip per press, not per frame
    EXPECT_TRUE(toggle.isOn());
    world.input().setAction("Map", false);
    frame();
    world.input().setAction("Map", true);
    frame();
    EXPECT_FALSE(toggle.isOn());
}

// A drag area (the flight camera's) is held by its action as a finger would hold it.
TEST_F(ActionBindingTest, HeldActionHoldsAPointerArea) {
    Object& o = widget("DragArea", {640, 360}, {1280, 720});
    PointerEvents& area = o.addComponent<PointerEvents>();
    o.addComponent<ActionBinding>("Look");
    std::vector<std::string> got;
    area.onPointerDownEvent.listen([&](const PointerEventData&) { got.push_back("down"); });
    area.onPointerUpEvent.listen([&](const PointerEventData&) { got.push_back("up"); });
    frame();
    world.input().setAction("Look", true);
    frame();
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"down"}));
    world.input().setAction("Look", false);
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"down", "up"}));
}

// While the focus ring is on a control, a press that also confirms it (a controller's A, Space)
// is the focus's; a key of its own (E) still presses its button.
TEST_F(ActionBindingTest, APressThatConfirmsTheFocusPressesNoBinding) {
    Object& o = widget("EngineBtn", {1100, 100}, {120, 120});
    Button& b = o.addComponent<Button>();
    o.addComponent<ActionBinding>("Engine");
    Object& other = widget("Other", {200, 600}, {120, 80});
    int others = 0;
    other.addComponent<Button>().onClick.listen([&] { ++others; });
    frame();
    ASSERT_TRUE(ui.navigateInOrder(1));
    ASSERT_EQ(ui.navigationFocus(), &other);
    auto hold = [&](std::initializer_list<const char*> actions, bool down) {
        for (const char* a : actions) world.input().setAction(a, down);
        frame();
    };
    hold({"Engine", "NavSubmit"}, true);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(others, 1);
    hold({"Engine", "NavSubmit"}, false);
    hold({"Engine"}, true);
    EXPECT_TRUE(b.isPressed());
    hold({"Engine"}, false);
}
