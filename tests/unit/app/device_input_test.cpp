// Desktop devices into the engine's input: the bindings, the pointer coordinates, the stick feel.
#include <gtest/gtest.h>

#include "app/desktop/device_input.h"

namespace {

// The event starts zeroed, so it has no modifiers and is not a repeat unless a test sets those
// fields afterwards.
SDL_Event keyEvent(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    return e;
}

}  // namespace

TEST(DeviceInput, KeysMapToTheHudActionsAndAxes) {
    app::DeviceInput dev;
    sky::Input in;
    const glm::ivec2 win(1280, 720);
    dev.beginFrame(in);
    for (SDL_Scancode sc : {SDL_SCANCODE_E, SDL_SCANCODE_G, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_RIGHT})
        dev.handle(keyEvent(sc, true), in, win, win);
    dev.endFrame(in, 0.1f);
    EXPECT_TRUE(in.action("Engine"));
    EXPECT_TRUE(in.actionPressed("Gear"));
    EXPECT_FALSE(in.action("Brake"));
    EXPECT_FLOAT_EQ(in.axis("Throttle"), 1.0f);
    const float first = in.axis("Horizontal");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.15f);  // a tenth of a second is a small deflection
    for (int i = 0; i < 5; ++i) {
        dev.beginFrame(in);
        dev.endFrame(in, 0.1f);
    }
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
    // Reversing goes through zero at once, then eases the other way.
    dev.handle(keyEvent(SDL_SCANCODE_RIGHT, false), in, win, win);
    dev.handle(keyEvent(SDL_SCANCODE_A, true), in, win, win);
    dev.endFrame(in, 0.1f);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -first);
    dev.handle(keyEvent(SDL_SCANCODE_F, true), in, win, win);
    dev.handle(keyEvent(SDL_SCANCODE_PAGEUP, false), in, win, win);
    dev.handle(keyEvent(SDL_SCANCODE_E, false), in, win, win);
    dev.endFrame(in, 0.1f);
    EXPECT_FLOAT_EQ(in.axis("Throttle"), -1.0f);
    EXPECT_TRUE(in.actionReleased("Engine"));
}

// The keyboard stick's feel, per axis: a tap (a frame to a tenth of a second) is a small
// deflection, a held key reaches full within about half a second, and letting go returns to the
// centre in a quarter of one.
TEST(KeyAxis, TapsAreSmallHeldKeysReachFullAndLettingGoReturns) {
    for (const app::KeyAxisFeel& feel : app::kKeyAxisFeel) {
        auto heldFor = [&](float seconds) {
            app::KeyAxis a(feel);
            float v = 0.0f;
            for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f) v = a.step(1.0f, 1.0f / 60.0f);
            return v;
        };
        EXPECT_LT(heldFor(1.0f / 60.0f), 0.02f);
        EXPECT_LT(heldFor(0.1f), 0.15f);
        EXPECT_GT(heldFor(0.1f), 0.05f) << "a tap still clears the default 5 % dead zone";
        EXPECT_LT(heldFor(0.3f), 0.8f);
        EXPECT_FLOAT_EQ(heldFor(0.6f), 1.0f);
        app::KeyAxis a(feel);
        a.step(-1.0f, 1.0f);
        EXPECT_FLOAT_EQ(a.value(), -1.0f);
        a.step(0.0f, feel.returnSeconds * 0.5f);
        EXPECT_LT(a.value(), 0.0f);
        EXPECT_GT(a.value(), -0.5f);
        a.step(0.0f, feel.returnSeconds * 0.5f);
        EXPECT_FLOAT_EQ(a.value(), 0.0f);
    }
}

TEST(DeviceInput, MouseIsFingerZeroInDrawablePixelsFromTheBottomLeft) {
    app::DeviceInput dev;
    sky::Input in;
    const glm::ivec2 win(640, 360), drawable(1280, 720);  // a high-DPI display
    dev.beginFrame(in);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 60;
    dev.handle(e, in, win, drawable);
    ASSERT_EQ(in.pointers().size(), 1u);
    EXPECT_EQ(in.pointers()[0].id, 0);
    // The drawable is twice the window's size, and y is flipped: 100 * 2 = 200 and 720 - 60 * 2 =
    // 600.
    EXPECT_EQ(in.pointers()[0].position, glm::vec2(200, 600));
    EXPECT_TRUE(in.pointers()[0].pressed);
    EXPECT_TRUE(in.pointerButton(0));
    EXPECT_TRUE(in.button("Fire1"));

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 110;
    m.motion.y = 50;
    m.motion.xrel = 10;
    m.motion.yrel = -10;
    dev.handle(m, in, win, drawable);
    dev.endFrame(in, 1.0f / 60.0f);
    // The 10 window pixels of motion become 20 drawable pixels before the 0.1 factor. SDL counts y
    // downwards, so the -10 in yrel turns positive on the next axis.
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);  // 20 pixels at 0.1
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 2.0f);  // moving up is positive
    EXPECT_EQ(in.pointers()[0].position, glm::vec2(220, 620));

    SDL_Event up = e;
    up.type = SDL_MOUSEBUTTONUP;
    dev.handle(up, in, win, drawable);
    // A released pointer stays in the list until endFrame, so code running in this frame can still
    // see the release.
    EXPECT_TRUE(in.pointers()[0].released);
    in.endFrame();
    EXPECT_TRUE(in.pointers().empty());

    // Touches are their own pointers; the mouse events SDL makes up for them are ignored.
    SDL_Event t{};
    t.type = SDL_FINGERDOWN;
    t.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window from the top left: 0.5 * 1280 = 640,
    // and 720 - 0.25 * 720 = 540.
    t.tfinger.x = 0.5f;
    t.tfinger.y = 0.25f;
    dev.handle(t, in, win, drawable);
    SDL_Event fake = e;
    // Otherwise the same press that made a pointer above; this device id alone marks it as made
    // from a touch, so the count must stay at 1.
    fake.button.which = SDL_TOUCH_MOUSEID;
    dev.handle(fake, in, win, drawable);
    ASSERT_EQ(in.pointers().size(), 1u);
    // Id 0 belongs to the mouse, so touches need ids above it.
    EXPECT_GT(in.pointers()[0].id, 0);
    EXPECT_EQ(in.pointers()[0].position, glm::vec2(640, 540));
}

TEST(DeviceInput, EditingKeysRepeatAndCtrlASelectsAll) {
    app::DeviceInput dev;
    sky::Input in;
    const glm::ivec2 win(1280, 720);
    dev.handle(keyEvent(SDL_SCANCODE_LSHIFT, true), in, win, win);
    dev.handle(keyEvent(SDL_SCANCODE_BACKSPACE, true), in, win, win);
    EXPECT_TRUE(in.action("Shift"));
    EXPECT_TRUE(in.actionPressed("Backspace"));
    // Clears the pressed edge of the first press. Without this, the check after the repeat would
    // pass on the old press.
    in.endFrame();
    SDL_Event repeat = keyEvent(SDL_SCANCODE_BACKSPACE, true);
    repeat.key.repeat = 1;
    dev.handle(repeat, in, win, win);
    EXPECT_TRUE(in.actionPressed("Backspace"));  // a held key deletes again
    SDL_Event ctrlA = keyEvent(SDL_SCANCODE_A, true);
    // Ctrl is taken from the event's modifier field; no Ctrl key press is sent before it.
    ctrlA.key.keysym.mod = KMOD_LCTRL;
    dev.handle(ctrlA, in, win, win);
    EXPECT_TRUE(in.actionPressed("SelectAll"));
    in.endFrame();
    dev.handle(keyEvent(SDL_SCANCODE_A, false), in, win, win);
    dev.handle(keyEvent(SDL_SCANCODE_A, true), in, win, win);
    EXPECT_FALSE(in.action("SelectAll"));  // A alone types
}

// The keyboard's focus keys: one key may hold two actions, a modifier picks the other entry of a
// key, and an action two keys hold stays held until both are up.
TEST(DeviceInput, FocusKeysShareActionsWithTheHudKeys) {
    app::DeviceInput dev;
    sky::Input in;
    const glm::ivec2 win(1280, 720);
    auto key = [&](SDL_Scancode sc, bool down, Uint16 mod = 0) {
        SDL_Event e = keyEvent(sc, down);
        e.key.keysym.mod = mod;
        dev.handle(e, in, win, win);
    };
    key(SDL_SCANCODE_ESCAPE, true);
    EXPECT_TRUE(in.actionPressed("Pause"));
    EXPECT_TRUE(in.actionPressed("NavBack"));
    key(SDL_SCANCODE_TAB, true);
    EXPECT_TRUE(in.actionPressed("NavNext"));
    // Tab comes up before it goes down again with Shift, so the second press is a new one and
    // picks its entry by its own modifiers.
    key(SDL_SCANCODE_TAB, false);
    key(SDL_SCANCODE_TAB, true, KMOD_LSHIFT);
    EXPECT_TRUE(in.action("NavPrevious"));
    EXPECT_FALSE(in.action("NavNext"));
    key(SDL_SCANCODE_DOWN, true);
    EXPECT_TRUE(in.action("ArrowDown"));
    key(SDL_SCANCODE_RETURN, true);
    // Return holds Submit and NavSubmit, Space holds AirBrakes and NavSubmit. Letting go of Return
    // therefore ends Submit, while NavSubmit waits for Space.
    key(SDL_SCANCODE_SPACE, true);
    EXPECT_TRUE(in.action("Submit"));
    EXPECT_TRUE(in.action("AirBrakes"));
    key(SDL_SCANCODE_RETURN, false);
    EXPECT_FALSE(in.action("Submit"));
    EXPECT_TRUE(in.action("NavSubmit"));  // Space holds it still
    key(SDL_SCANCODE_SPACE, false);
    EXPECT_FALSE(in.action("NavSubmit"));
}
