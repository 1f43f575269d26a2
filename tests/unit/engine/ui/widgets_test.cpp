#include "engine/audio/audio_source.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_automation.h"
#include "ui_fixture.h"

using namespace sky;
using uitest::Receiver;
using uitest::UiFixture;

namespace {
using Strings = std::vector<std::string>;
}

class Widgets : public UiFixture {
protected:
    Receiver& receiver = world.createObject("Receiver").addComponent<Receiver>();
    Object& buttonObject = widget("Button", {640, 360}, {200, 80});
    Button& button = buttonObject.addComponent<Button>();
};

TEST_F(Widgets, ButtonRunsBindingsWithTheirArgumentsThenHandlers) {
    button.onClick.bind(receiver, "Named", std::string("Pause"));
    button.onClick.bind(receiver, "Num", 3);
    button.onClick.bind(receiver, "Amount", 0.5f);
    button.onClick.bind(receiver, "Plain");
    int handled = 0;
    button.onClick.listen([&] { ++handled; });
    tap({640, 360});
    EXPECT_EQ(receiver.calls, (Strings{"Named:Pause", "Num:3", "Amount:0.5", "Plain"}));
    EXPECT_EQ(handled, 1);

    // A tap on the button's label bubbles up to the button.
    auto& label = world.createObject("Label", &buttonObject);
    label.addComponent<RectTransform>().stretch();
    label.addComponent<Text>("Play");
    receiver.calls.clear();
    tap({640, 360});
    EXPECT_EQ(receiver.calls.size(), 4u);
    EXPECT_EQ(handled, 2);

    // A binding to an operation the target does not have is reported when set and skipped.
    LogCapture log;
    button.onClick.bind(receiver, "NoSuchOp");
    EXPECT_TRUE(log.contains("NoSuchOp"));
    receiver.calls.clear();
    EXPECT_TRUE(button.press());
    EXPECT_EQ(receiver.calls.size(), 4u);
}

TEST_F(Widgets, ClickNeedsUpOverTheSameButton) {
    button.onClick.bind(receiver, "Plain");
    down(0, {640, 360});
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(ui.pointerHeldByControl(0));
    move(0, {100, 100});  // slid off
    up(0);
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_FALSE(button.isPressed());
    EXPECT_FALSE(ui.anyPointerHeldByControl());
    down(0, {100, 100});  // down elsewhere, up on the button: no click either
    move(0, {640, 360});
    up(0);
    EXPECT_TRUE(receiver.calls.empty());

    // A finger that vanishes from the input without a release lets go without clicking.
    down(4, {640, 360});
    world.input().pointers().clear();
    frame();
    EXPECT_FALSE(button.isPressed());
    EXPECT_TRUE(receiver.calls.empty());
    // A tap quicker than a frame (down and up in one) still clicks.
    world.input().pointers().push_back(Pointer{5, {640, 360}, false, true, true});
    frame();
    EXPECT_EQ(receiver.calls, Strings{"Plain"});
}

TEST_F(Widgets, NonInteractableButtonsIgnorePressesButStillCover) {
    auto& below = widget("Below", {640, 360}, {400, 200});
    below.setSiblingIndex(0);  // drawn first, under the button
    auto& belowButton = below.addComponent<Button>();
    belowButton.onClick.bind(receiver, "Named", std::string("below"));
    button.onClick.bind(receiver, "Named", std::string("top"));
    int downs = 0;
    button.onPointerDownEvent.listen([&] { ++downs; });

    button.interactable = false;
    tap({640, 360});
    EXPECT_TRUE(receiver.calls.empty());  // the disabled button swallows the tap
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(button.state(), Selectable::State::Disabled);
    // The renderer sees the disabled look on the button's own graphic.
    for (const auto& item : ui.drawList())
        if (&item.graphic->object() == &buttonObject) {
            EXPECT_EQ(item.control, &button);
            EXPECT_EQ(item.color, button.colors.disabled);
        }

    std::string why;
    EXPECT_FALSE(button.press(&why));
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
    EXPECT_EQ(automationClick(buttonObject), why);
    EXPECT_FALSE(automationDown(buttonObject).empty());

    tap({800, 360});  // only the one below is there
    EXPECT_EQ(receiver.calls, Strings{"Named:below"});

    button.interactable = true;
    buttonObject.setActive(false);
    EXPECT_FALSE(button.press(&why));
    EXPECT_NE(why.find("inactive"), std::string::npos) << why;
    buttonObject.setActive(true);
    EXPECT_TRUE(button.press(&why));
    EXPECT_EQ(receiver.calls, (Strings{"Named:below", "Named:top"}));
}

TEST_F(Widgets, EveryPressPlaysTheClickSoundOnce) {
    auto& source = buttonObject.addComponent<AudioSource>();
    (void)source;
    ui.defaultClickClip = makeClip("click", std::vector<float>(480, 0.1f));
    auto* dev = audio.nullDevice();
    ASSERT_NE(dev, nullptr);
    tap({640, 360});
    EXPECT_TRUE(button.press());
    EXPECT_EQ(dev->eventsOf(AudioEventKind::PlayOneShot, "click").size(), 2u);

    // A button's own clip wins; a non-interactable button makes no sound.
    button.clickClip = makeClip("beep", std::vector<float>(480, 0.1f));
    EXPECT_TRUE(button.press());
    EXPECT_EQ(dev->eventsOf(AudioEventKind::PlayOneShot, "beep").size(), 1u);
    button.interactable = false;
    tap({640, 360});
    EXPECT_EQ(dev->eventsOf(AudioEventKind::PlayOneShot).size(), 3u);

    // With no source on the button or above it, the sound is skipped with a warning.
    auto& other = widget("Other", {100, 100}, {50, 50});
    auto& silent = other.addComponent<Button>();
    LogCapture log;
    EXPECT_TRUE(silent.press());
    EXPECT_TRUE(log.contains("no active AudioSource"));
}

TEST_F(Widgets, HoldButtonsAndScriptedDownUp) {
    Strings seen;
    auto& events = buttonObject.addComponent<PointerEvents>();
    events.onPointerDownEvent.listen([&](const PointerEventData&) { seen.push_back("down"); });
    events.onPointerUpEvent.listen([&](const PointerEventData&) { seen.push_back("up"); });
    button.onClick.listen([&] { seen.push_back("click"); });

    EXPECT_EQ(automationUp(buttonObject), "/Canvas/Button is not held down");
    EXPECT_EQ(automationDown(buttonObject), "");
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(ui.anyPointerHeldByControl());
    frame();
    EXPECT_TRUE(button.isPressed());  // held across frames until released
    EXPECT_FALSE(automationDown(buttonObject).empty());
    EXPECT_EQ(automationUp(buttonObject), "");
    EXPECT_EQ(seen, (Strings{"down", "up", "click"}));
    EXPECT_FALSE(ui.anyPointerHeldByControl());

    // Held by a finger, then made non-interactable: the release still reaches the hold handler,
    // so a "pressed" never stays stuck.
    seen.clear();
    down(3, {640, 360});
    button.interactable = false;
    up(3);
    EXPECT_EQ(seen, (Strings{"down", "up"}));
}

TEST_F(Widgets, SliderFiresOncePerChange) {
    auto& obj = widget("Throttle", {640, 100}, {400, 40});
    auto& s = obj.addComponent<Slider>();
    std::vector<float> got;
    s.onValueChanged.listen([&](float v) { got.push_back(v); });
    s.onValueChanged.bind(receiver, "Amount");  // the binding receives the slider's value

    s.setValue(0.5f);
    s.setValue(0.5f);
    s.setValue(7.0f);   // clamped to 1
    s.setValue(1.0f);
    s.setValueWithoutNotify(0.25f);
    EXPECT_EQ(got, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(receiver.calls, (Strings{"Amount:0.5", "Amount:1"}));
    EXPECT_EQ(s.value(), 0.25f);

    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    got.clear();
    s.setValue(3.4f);
    s.setValue(3.2f);
    s.setValue(3.6f);
    EXPECT_EQ(got, (std::vector<float>{3.0f, 4.0f}));

    // Dragging: down jumps to the finger, each move that changes the value fires once.
    s.wholeNumbers = false;
    s.maxValue = 1;
    got.clear();
    down(0, {540, 100});  // a quarter along
    move(0, {540, 110});  // no change along the slider
    move(0, {740, 100});
    up(0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 0.25f, 1e-5f);
    EXPECT_NEAR(got[1], 0.75f, 1e-5f);

    // Scripted moves refuse a non-interactable slider and leave it alone.
    s.interactable = false;
    EXPECT_NE(automationSlider(obj, 0.1f), "");
    EXPECT_NEAR(s.value(), 0.75f, 1e-5f);
    s.interactable = true;
    EXPECT_EQ(automationSlider(obj, 0.1f), "");
    EXPECT_NEAR(s.value(), 0.1f, 1e-5f);
    EXPECT_NE(automationSlider(buttonObject, 0.1f), "");  // not a slider
}

TEST_F(Widgets, JoystickAndThrottleWithTwoFingers) {
    auto& stickObj = widget("Stick", {200, 200}, {200, 200});
    auto& stick = stickObj.addComponent<Joystick>();
    auto& handle = world.createObject("Handle", &stickObj).addComponent<RectTransform>();
    stick.handle = &handle;
    auto& throttleObj = widget("Throttle", {1100, 360}, {60, 400});
    auto& throttle = throttleObj.addComponent<Slider>();
    throttle.direction = Slider::Direction::BottomToTop;

    down(1, {250, 200});
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(handle.anchoredPosition.x, 50.0f, 1e-3f);
    down(2, {1100, 360});
    EXPECT_NEAR(throttle.value(), 0.5f, 1e-5f);
    move(1, {200, 400});  // past the rim: full deflection up
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick.horizontal(), 0.0f, 1e-5f);
    move(2, {1100, 560});
    EXPECT_NEAR(throttle.value(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-5f);  // the other finger did not disturb the stick

    down(3, {150, 200});  // a third finger on the stick does not take it over
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-5f);
    up(3);
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-5f);

    up(1);
    EXPECT_EQ(stick.direction(), glm::vec2(0.0f));
    EXPECT_EQ(handle.anchoredPosition, glm::vec2(0.0f));
    EXPECT_NEAR(throttle.value(), 1.0f, 1e-5f);
    EXPECT_TRUE(ui.pointerHeldByControl(2));
    EXPECT_FALSE(ui.pointerHeldByControl(1));
    up(2);
    EXPECT_FALSE(ui.anyPointerHeldByControl());

    // Scripted stick: shaped like a finger, released by 0 0 and refused while inactive.
    stick.deadZone = 0.2f;
    EXPECT_EQ(automationStick(world, 0.1f, 0.1f), "");
    EXPECT_EQ(stick.direction(), glm::vec2(0.0f));
    EXPECT_EQ(automationStick(world, 2.0f, 0.0f), "");
    EXPECT_EQ(stick.horizontal(), 1.0f);
    EXPECT_TRUE(stick.held());
    stick.snapX = true;
    EXPECT_EQ(automationStick(world, 0.5f, 0.3f), "");  // 59 degrees from up: x snaps, y stays raw
    EXPECT_EQ(stick.horizontal(), 1.0f);
    EXPECT_NEAR(stick.vertical(), 0.3f, 1e-6f);
    EXPECT_EQ(automationStick(world, 0.0f, 0.0f), "");
    EXPECT_FALSE(stick.held());
    EXPECT_TRUE(stick.setStick(0.0f, -1.0f));
    stickObj.setActive(false);  // deactivating lets go too
    EXPECT_EQ(stick.vertical(), 0.0f);
    std::string why;
    EXPECT_FALSE(stick.setStick(1, 0, &why));
    EXPECT_EQ(automationStick(world, 1, 0), "no active Joystick");
}

TEST_F(Widgets, FloatingJoystickCentresUnderTheFingerAndReturns) {
    auto& area = widget("Area", {320, 360}, {640, 720});
    auto& stick = area.addComponent<Joystick>();
    auto& baseObj = world.createObject("Base", &area);
    auto& base = baseObj.addComponent<RectTransform>();
    base.place({0.5f, 0.5f}, {200, 200});
    stick.background = &base;
    stick.mode = Joystick::Mode::Floating;
    down(0, {100, 100});
    EXPECT_EQ(stick.direction(), glm::vec2(0.0f));
    EXPECT_NEAR(base.rect().center().x, 100.0f, 1e-3f);
    move(0, {150, 100});
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-5f);
    up(0);
    EXPECT_EQ(base.anchoredPosition, glm::vec2(0.0f));
}

TEST_F(Widgets, PointerEventsDragStreamAndDragAreasAreNotControls) {
    auto& areaObj = widget("DragArea", {640, 360}, {1280, 720});
    areaObj.setSiblingIndex(0);
    auto& area = areaObj.addComponent<PointerEvents>();
    Strings seen;
    area.onBeginDragEvent.listen([&](const PointerEventData&) { seen.push_back("begin"); });
    area.onDragEvent.listen([&](const PointerEventData& e) { seen.push_back(fmt::format("drag {}", e.delta.x)); });
    area.onEndDragEvent.listen([&](const PointerEventData&) { seen.push_back("end"); });
    area.onPointerDownEvent.listen([&](const PointerEventData&) { seen.push_back("down"); });
    // Binding any part of the drag stream claims the whole stream, so the begin and end reach
    // content that only bound the drag itself.
    area.onDragEvent.bind(receiver, "Plain");

    down(0, {100, 100});
    move(0, {105, 100});  // under the drag threshold
    EXPECT_EQ(seen, Strings{"down"});
    move(0, {120, 100});
    EXPECT_FALSE(ui.anyPointerHeldByControl());  // cameras may orbit while a drag area is dragged
    up(0);
    EXPECT_EQ(seen, (Strings{"down", "begin", "drag 15", "end"}));
    EXPECT_EQ(receiver.calls, Strings{"Plain"});

    // A drag that starts on a button inside the area belongs to the area; the button is let go.
    buttonObject.setParent(&areaObj, false);
    bool clicked = false;
    button.onClick.listen([&] { clicked = true; });
    seen.clear();
    down(0, {640, 360});
    EXPECT_TRUE(button.isPressed());
    move(0, {700, 360});
    EXPECT_FALSE(button.isPressed());
    up(0);
    EXPECT_FALSE(clicked);
    EXPECT_EQ(seen, (Strings{"begin", "drag 60", "end"}));
}

TEST_F(Widgets, ToggleAndInputField) {
    auto& toggleObj = widget("Toggle", {100, 600}, {40, 40});
    auto& toggle = toggleObj.addComponent<Toggle>();
    auto& check = world.createObject("Check", &toggleObj).addComponent<Image>();
    toggle.graphic = &check;
    std::vector<bool> flips;
    toggle.onValueChanged.listen([&](bool on) { flips.push_back(on); });
    tap({100, 600});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    toggle.setIsOn(true);
    EXPECT_EQ(automationClick(toggleObj), "");
    EXPECT_EQ(flips, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check.enabled());

    auto& fieldObj = widget("Name", {640, 600}, {300, 50});
    auto& field = fieldObj.addComponent<InputField>();
    auto& shown = world.createObject("Shown", &fieldObj).addComponent<Text>();
    auto& placeholder = world.createObject("Placeholder", &fieldObj);
    field.textComponent = &shown;
    field.placeholder = &placeholder;
    field.setText("");
    EXPECT_TRUE(placeholder.activeSelf());
    Strings ended;
    field.onEndEdit.listen([&](std::string s) { ended.push_back(s); });

    EXPECT_EQ(automationType(fieldObj, " Ann<color=red>"), "");
    EXPECT_EQ(field.text(), " Ann<color=red>");
    EXPECT_EQ(shown.displayText(), " Ann<color=red>");  // typed text is never markup
    EXPECT_FALSE(placeholder.activeSelf());
    EXPECT_EQ(ended, Strings{" Ann<color=red>"});
    EXPECT_EQ(widgetText(fieldObj), " Ann<color=red>");

    // A tap focuses; typing goes in at the caret; a tap elsewhere ends the edit.
    field.setText("Bo");
    tap({640, 600});
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(ui.focusedField(), &field);
    field.setCaret(1);
    field.insert("é");
    field.backspace();
    field.insert("ø");
    EXPECT_EQ(field.text(), "Bøo");
    tap({1000, 100});
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended.back(), "Bøo");

    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* result;
    };
    for (const Case& c : {Case{InputField::ContentType::IntegerNumber, 0, "-4a2-", "-42"},
                          Case{InputField::ContentType::DecimalNumber, 0, "1.2.5", "1.25"},
                          Case{InputField::ContentType::Alphanumeric, 0, "a b_c1", "abc1"},
                          Case{InputField::ContentType::Pin, 3, "-4a2.75", "427"},
                          Case{InputField::ContentType::Standard, 3, "abcdef", "abc"},
                          Case{InputField::ContentType::Standard, 0, "ab\ncd", "ab"},  // a newline submits
                          Case{InputField::ContentType::Standard, 0, "\x01\xffok", "\xEF\xBF\xBDok"}}) {
        field.contentType = c.type;
        field.characterLimit = c.limit;
        field.setText("");
        EXPECT_EQ(automationType(fieldObj, c.typed), "");
        EXPECT_EQ(field.text(), c.result) << c.typed;
    }
    field.interactable = false;
    EXPECT_NE(automationType(fieldObj, "x"), "");
    EXPECT_NE(automationType(toggleObj, "x"), "");
}
