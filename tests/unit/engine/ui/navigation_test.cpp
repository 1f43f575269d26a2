// The focus of the D-pad and the keyboard: it moves to the nearest reachable button in a
// direction or in reading order, skips what is covered or unusable, clicks on NavSubmit, backs out
// on NavBack, and a finger drops it.
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "ui_fixture.h"

namespace {

class Navigation : public uitest::UiFixture {
protected:
    uitest::Receiver& receiver = world.createObject("Receiver").addComponent<uitest::Receiver>();
    sky::Object& add(const std::string& name, glm::vec2 at, sky::Object* parent = nullptr) {
        sky::Object& o = widget(name, at, {100, 60}, parent);
        o.addComponent<sky::Button>().onClick.bind(receiver, "Named", name);
        return o;
    }
    sky::Object& a = add("A", {200, 500});
    sky::Object& b = add("B", {500, 500});
    sky::Object& c = add("C", {500, 200});
    void press(const char* action) {
        world.input().setAction(action, true);
        frame();
        world.input().setAction(action, false);
        frame();
    }
    std::string focus() const { return ui.navigationFocus() ? ui.navigationFocus()->name : "none"; }
};

}  // namespace

TEST_F(Navigation, MovesByDirectionAndClicks) {
    press("NavDown");
    EXPECT_EQ(focus(), "A");  // the first press takes the top-left button
    press("NavRight");
    EXPECT_EQ(focus(), "B");
    press("NavDown");
    EXPECT_EQ(focus(), "C");
    press("NavDown");
    EXPECT_EQ(focus(), "C");  // nothing below: it stays
    press("NavSubmit");
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"Named:C"});
}

TEST_F(Navigation, SkipsCoveredAndUnusableButtonsAndFingersDropIt) {
    b.getComponent<sky::Button>()->interactable = false;
    widget("Cover", {500, 200}, {300, 200});  // drawn over C
    press("NavRight");
    EXPECT_EQ(focus(), "A");
    press("NavRight");
    EXPECT_EQ(focus(), "A");
    c.setActive(false);
    b.getComponent<sky::Button>()->interactable = true;
    press("NavRight");
    EXPECT_EQ(focus(), "B");
    b.setActive(false);
    frame();
    EXPECT_EQ(focus(), "none");
    press("NavUp");
    tap({50, 50});
    EXPECT_EQ(focus(), "none");
}

// Tab walks the controls in reading order (rows top to bottom, each left to right) round and
// round; Shift+Tab walks back, starting from the last.
TEST_F(Navigation, TabWalksInReadingOrderRoundTheEnds) {
    add("D", {200, 210});  // a row with C, though a little lower
    press("NavPrevious");
    EXPECT_EQ(focus(), "C");
    press("NavPrevious");
    EXPECT_EQ(focus(), "D");
    const char* order[] = {"C", "A", "B", "D", "C"};
    for (const char* want : order) {
        press("NavNext");
        EXPECT_EQ(focus(), want);
    }
}

// The arrow keys move the focus like the D-pad while nothing on screen steers by them; a stick
// that takes them keeps them (the D-pad still moves the focus), until a page covers it.
TEST_F(Navigation, ArrowKeysMoveTheFocusUnlessAStickTakesThem) {
    press("ArrowDown");
    EXPECT_EQ(focus(), "A");
    press("ArrowRight");
    EXPECT_EQ(focus(), "B");
    sky::Object& stick = widget("Stick", {1000, 150}, {200, 200});
    stick.addComponent<sky::Joystick>().arrowKeys = true;
    press("ArrowDown");
    EXPECT_EQ(focus(), "B");
    press("NavDown");
    EXPECT_EQ(focus(), "C");
    widget("Page", {1000, 150}, {400, 400});  // drawn over the stick
    press("ArrowLeft");
    EXPECT_EQ(focus(), "A");
}

// Back (Esc, B) presses the topmost back button a finger could reach, with or without a focus.
TEST_F(Navigation, BackPressesTheTopmostReachableBackButton) {
    a.getComponent<sky::Button>()->isBack = true;
    press("NavBack");
    EXPECT_EQ(receiver.calls, std::vector<std::string>{"Named:A"});
    sky::Object& page = widget("Page", {640, 360}, {1280, 720});
    sky::Object& done = add("Done", {640, 100}, &page);
    press("NavBack");  // A lies under the page: nothing of this page is a back button
    EXPECT_EQ(receiver.calls.size(), 1u);
    done.getComponent<sky::Button>()->isBack = true;
    press("NavNext");
    press("NavBack");
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"Named:A", "Named:Done"}));
}
