/*
 * Averages frame rates over an interval and writes the result to a Text on the same object.
 * onStart finds the Text and starts the countdown; onFrame gathers samples until it runs out.
 */
#include "game/weather/FpsChecker.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

void FpsChecker::onStart() {
    guiText = getComponent<sky::Text>();
    if (!guiText) {
        sky::logDebug("UtilityFramesPerSecond needs a GUIText component!");
        setEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void FpsChecker::onFrame() {
    if (!guiText) return;
    // Real time: game time stands still in the pause and would divide by zero.
    const float dt = world().time().unscaledDeltaTime;
    if (dt <= 0.0f) return;
    timeleft -= dt;
    accum += 1.0f / dt;
    ++frames;
    if (timeleft <= 0.0f) {
        // This is the mean of the rates, not frames over time: frames of 0.1 s and 0.5 s give (10
        // + 2) / 2 = 6.00. frames is at least 1 here because it was just raised.
        guiText->text = fmt::format("{:.2f} FPS", accum / static_cast<float>(frames));
        timeleft = updateInterval;
        accum = 0.0f;
        frames = 0;
    }
}

void FpsChecker::describe(sky::Describer& d) {
    d.field("updateInterval", updateInterval);
    d.field("accum", accum);
    d.field("frames", frames);
    d.field("timeleft", timeleft);
    SKY_REF(d, guiText);
}
