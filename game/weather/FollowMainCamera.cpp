/*
 * Moves its object to the main camera's position plus a world-space offset after each frame. The
 * offset does not turn with the camera, and without a main camera the object stays where it is.
 */
#include "game/weather/FollowMainCamera.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

void FollowMainCamera::onAfterFrame() {
    const auto* rs = world().system<sky::RenderSystem>();
    const sky::Camera* cam = rs ? rs->mainCamera() : nullptr;
    if (cam) transform().setPosition(cam->transform().position() + offset);
}

void FollowMainCamera::describe(sky::Describer& d) { d.field("offset", offset); }
