/*
 * Switches the renderer on its object on and off in an endless sequence that starts on activation.
 */
#include "game/characters/LightBlink.h"

#include "engine/render/renderer.h"

void LightBlink::onActivate() { startSequence(blink()); }

sky::Sequence LightBlink::blink() {
    auto set = [this](bool on) {
        if (auto* sprite = getComponent<sky::Renderer>()) sprite->setEnabled(on);
    };
    while (true) {
        // During the first pause the renderer keeps whatever state it had.
        co_await sky::waitSeconds(blinkDelay);
        set(true);
        co_await sky::waitSeconds(flashSeconds);
        set(false);
        co_await sky::waitSeconds(flashSeconds);
        set(true);
        co_await sky::waitSeconds(flashSeconds);
        set(false);
        // With the defaults a cycle takes 1.0 + 3 x 0.2 = 1.6 s, plus this frame.
        co_await sky::nextFrame();
    }
}

void LightBlink::describe(sky::Describer& d) {
    d.field("blinkDelay", blinkDelay);
    d.field("flashSeconds", flashSeconds);
}
