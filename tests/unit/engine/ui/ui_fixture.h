/*
 * Drives the UI the way a player would: helpers edit the pointer list in the world's input, then
 * run a frame so the systems react before the test checks anything. Receiver sits at the other
 * end, turning calls made through bindings into strings whose order and arguments a test can
 * compare at once.
 */
#pragma once
// A world with the UI and audio systems, one canvas on a 1280x720 screen, and helpers to place
// widgets and move fingers.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace uitest {

/// Records every named operation called on it.
class Receiver : public sky::Component {
    SKY_COMPONENT(Receiver)
public:
    std::vector<std::string> calls;
    void Named(std::string s) { calls.push_back("Named:" + s); }
    void Num(int n) { calls.push_back(fmt::format("Num:{}", n)); }
    // The shortest form is written, so 0.5f gives "Amount:0.5" and 1.0f gives "Amount:1".
    void Amount(float f) { calls.push_back(fmt::format("Amount:{}", f)); }
    void Plain() { calls.push_back("Plain"); }
    // Bindings find operations by these strings, so a new method needs an entry here before a test
    // can bind it.
    void describe(sky::Describer& d) override {
        d.op("Named", &Receiver::Named);
        d.op("Num", &Receiver::Num);
        d.op("Amount", &Receiver::Amount);
        d.op("Plain", &Receiver::Plain);
    }
};

class UiFixture : public ::testing::Test {
protected:
    // Must stay first: the members below are initialised in order, and each of them uses the
    // world.
    sky::World world;
    sky::UiSystem& ui = world.addSystem(std::make_unique<sky::UiSystem>(world));
    sky::AudioSystem& audio = world.addSystem(std::make_unique<sky::AudioSystem>(world));
    sky::Object& canvas = makeCanvas();

    sky::Object& makeCanvas() {
        auto& o = world.createObject("Canvas");
        o.addComponent<sky::Canvas>();
        return o;
    }
    /// An image-backed widget centred at `center` (canvas units from the bottom-left).
    sky::Object& widget(const std::string& name, glm::vec2 center, glm::vec2 size, sky::Object* parent = nullptr) {
        auto& o = world.createObject(name, parent ? parent : &canvas);
        // The anchor is the parent's bottom-left corner, so under a parent with its own rect the
        // centre counts from there.
        o.addComponent<sky::RectTransform>().place({0, 0}, size, center);
        o.addComponent<sky::Image>();
        return o;
    }
    void frame() { world.frame(1.0f / 60.0f); }
    // Null when no pointer has this id; move and up dereference the result, so call down with the
    // same id first.
    sky::Pointer* finger(int id) {
        for (auto& p : world.input().pointers())
            if (p.id == id) return &p;
        return nullptr;
    }
    void down(int id, glm::vec2 at) {
        world.input().pointers().push_back(sky::Pointer{id, at, true, true, false});
        frame();
    }
    void move(int id, glm::vec2 to) {
        finger(id)->position = to;
        frame();
    }
    // The position is left alone, so the release lands wherever the last down or move put the
    // finger.
    void up(int id) {
        auto* p = finger(id);
        p->down = false;
        p->released = true;
        frame();
    }
    void tap(glm::vec2 at, int id = 0) {
        down(id, at);
        up(id);
    }
};

}  // namespace uitest
