// The D-pad focus: it moves to the nearest reachable button in a direction, skips what is covered
// or unusable, clicks on NavSubmit, and a finger drops it.
#include "engine/ui/button.h"
#include "ui_fixture.h"

namespace {

class Navigation : public uitest::UiFixture {
protected:
    uitest::Receiver& receiver = world.createObject("Receiver").addComponent<uitest::Receiver>();
    sky::Object& add(const std::string& name, glm::vec2 at) {
        sky::Object& o = widget(name, at, {100, 60});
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
