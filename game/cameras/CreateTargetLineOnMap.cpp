/*
 * Draws a two-point line between player and Target, rewriting both ends each frame from their x
 * and z with lineHeight as the height. Activation places the Target end early; the player end
 * waits for the first frame.
 */
#include "game/cameras/CreateTargetLineOnMap.h"

#include "engine/render/line_renderer.h"

void CreateTargetLineOnMap::onActivate() {
    lineRenderer = getComponent<sky::LineRenderer>();
    if (lineRenderer && Target) {
        lineRenderer->setPositionCount(2);
        const glm::vec3 t = Target->transform().position();
        lineRenderer->setPosition(1, {t.x, lineHeight, t.z});
    }
}

void CreateTargetLineOnMap::onFrame() {
    if (!lineRenderer) return;
    // Without both ends there is nothing to point at: no line rather than a stale one.
    if (!player || !Target) {
        if (lineRenderer->positionCount() != 0) lineRenderer->setPositionCount(0);
        return;
    }
    // The count is 0 after a frame that lacked an end, and both points must exist before they are
    // written.
    if (lineRenderer->positionCount() != 2) lineRenderer->setPositionCount(2);
    const glm::vec3 p = player->transform().position();
    const glm::vec3 t = Target->transform().position();
    lineRenderer->setPosition(0, {p.x, lineHeight, p.z});
    lineRenderer->setPosition(1, {t.x, lineHeight, t.z});
}

void CreateTargetLineOnMap::describe(sky::Describer& d) {
    d.field("player", player);
    d.field("Target", Target);
    d.field("lineHeight", lineHeight);
}
