/*
 * Scrolls a texture by deriving its offset from the absolute game time each frame, with no running
 * sum, so changing a speed midway makes the texture jump.
 */
#include "game/weather/MoveTexture.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace {
// The fractional part in [0, 1), also for negative values.
float wrap01(double v) {
    // Floor rounds down, so -0.25 gives 0.75; a tiny negative value can round to exactly 1.0,
    // which becomes 0.
    const double f = v - std::floor(v);
    return f >= 1.0 ? 0.0f : static_cast<float>(f);
}
}  // namespace

void MoveTexture::onStart() { rend = getComponent<sky::Renderer>(); }

void MoveTexture::onFrame() {
    if (!rend) return;
    const double t = world().time().time;
    rend->material().setTextureOffset("_MainTex", {wrap01(t * scrollSpeedX), wrap01(t * scrollSpeedY)});
}

void MoveTexture::describe(sky::Describer& d) {
    d.field("scrollSpeedX", scrollSpeedX);
    d.field("scrollSpeedY", scrollSpeedY);
    SKY_REF(d, rend);
}
