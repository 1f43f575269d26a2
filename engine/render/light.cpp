/*
 * Registers a light with the world's render system while its object is active; in a world without
 * one, both hooks do nothing.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace sky {

void Light::describe(Describer& d) {
    d.field("color", color);
    d.field("intensity", intensity);
}

void Light::onActivate() {
    if (auto* rs = world().system<RenderSystem>()) rs->add(*this);
}

void Light::onDeactivate() {
    if (auto* rs = world().system<RenderSystem>()) rs->remove(*this);
}

}  // namespace sky
