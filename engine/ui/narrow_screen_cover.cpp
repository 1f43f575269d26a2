/*
 * Tests the screen each frame and, only when the verdict flips, toggles the cover and stops or
 * restores game time.
 */
#include "engine/ui/narrow_screen_cover.h"

#include "engine/core/describe.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace sky {

void NarrowScreenCover::onFrame() {
    const Input& in = world().input();
    const glm::vec2 screen = in.screenSize;
    // With 3 pixels per dp, a 1080 x 1920 screen is 360 dp wide, under the default 600.
    const float dp = in.pixelsPerDp > 0.0f ? in.pixelsPerDp : 1.0f;
    set(screen.x < screen.y && screen.x / dp < minUprightWidthDp);
}

// Gives time back when destroyed while covering.
void NarrowScreenCover::onDestroy() { set(false); }

void NarrowScreenCover::set(bool on) {
    // Without this, a second covered frame would save the zeroed scale, leaving time stopped after
    // uncovering.
    if (on == covering_) return;
    covering_ = on;
    if (Object* c = cover.get()) c->setActive(on);
    Time& t = world().time();
    if (on) {
        heldTimeScale_ = t.timeScale;
        t.timeScale = 0.0f;
    } else {
        t.timeScale = heldTimeScale_;
    }
}

void NarrowScreenCover::describe(Describer& d) {
    SKY_REF(d, cover);
    d.field("minUprightWidthDp", minUprightWidthDp);
    d.field("covering", covering_);
}

}  // namespace sky
