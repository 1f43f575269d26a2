/*
 * Draws small pictograms from filled and stroked primitives in the pen's own coordinates, which
 * run roughly from -1 to 1 with +y upwards. One function draws each icon, and registerGameIcons
 * hands them to the engine by name, behind a once_flag so that repeated calls do nothing more.
 */
#include "content/hud/game_icons.h"

#include <cmath>
#include <mutex>

#include "engine/render/icons.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265358979f;

using sky::IconPen;

void plane(const IconPen& k) {
    k.rect(-0.12f, -0.85f, 0.12f, 0.85f, 0.12f);  // fuselage, nose up
    k.tri({-0.95f, -0.05f}, {0.95f, -0.05f}, {0.0f, 0.4f});
    k.tri({-0.4f, -0.85f}, {0.4f, -0.85f}, {0.0f, -0.55f});
}

void engine(const IconPen& k) {  // power symbol
    // 0.65 pi to 2.35 pi is 117 to 423 degrees, which leaves a 54 degree gap centred on the top
    // for the bar.
    k.arc(0.6f, 0.65f * kPi, 2.35f * kPi, 0.18f, 18);
    k.line(0.0f, 0.05f, 0.0f, 0.85f, 0.18f);
}

void gear(const IconPen& k) {  // a cog with its hub
    k.cog();
    k.circle(0, 0, 0.15f);
}

void brake(const IconPen& k) {
    k.ring(0, 0, 0.7f, 0.2f);
    k.rect(-0.35f, -0.1f, 0.35f, 0.1f);
}

void lights(const IconPen& k) {
    k.circle(0, 0.15f, 0.42f);
    k.rect(-0.22f, -0.7f, 0.22f, -0.3f, 0.05f);
    for (int i = 0; i < 5; ++i) {
        // Five rays at 18, 54, 90, 126 and 162 degrees, fanned round the bulb's centre.
        const float a = kPi * (0.1f + 0.2f * float(i));
        k.line(0.6f * std::cos(a), 0.15f + 0.6f * std::sin(a), 0.85f * std::cos(a), 0.15f + 0.85f * std::sin(a), 0.1f);
    }
}

void ad(const IconPen& k) {
    k.rect(-0.9f, -0.6f, 0.9f, 0.6f, 0.15f);
    // Drawn past the pen's own colour in black, with alpha tied to the icon's so both fade
    // together.
    k.d.triangle(k.p(-0.25f, -0.35f), k.p(-0.25f, 0.35f), k.p(0.4f, 0.0f), {0, 0, 0, 0.45f * k.col.a});
}

void coin(const IconPen& k) {
    k.circle(0, 0, 0.9f);
    k.d.ring(k.c, 0.65f * k.r, 0.1f * k.r, {0, 0, 0, 0.25f * k.col.a});
}

void touch(const IconPen& k) {  // a fingertip on the glass
    k.circle(0, 0, 0.42f);
    k.ring(0, 0, 0.78f, 0.12f);
}

}  // namespace

void registerGameIcons() {
    static std::once_flag once;
    std::call_once(once, [] {
        sky::registerIcon("plane", plane);
        sky::registerIcon("engine", engine);
        sky::registerIcon("gear", gear);
        sky::registerIcon("brake", brake);
        sky::registerIcon("lights", lights);
        sky::registerIcon("ad", ad);
        sky::registerIcon("coin", coin);
        sky::registerIcon("touch", touch);
    });
}

}  // namespace content
