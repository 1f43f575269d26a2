/*
 * Moves its object toward the target in all three axes, height included, and switches it off on
 * arrival. The target's position is read anew each frame, so a moving target is followed.
 */
#include "game/objectives/TranslateObject.h"

#include "engine/core/world.h"
#include "engine/math/math.h"

void TranslateObject::onFrame() {
    if (!translate || !target) return;
    const glm::vec3 goal = target->transform().position();
    const glm::vec3 now = sky::math::moveTowards(transform().position(), goal, speed * world().time().deltaTime);
    transform().setPosition(now);
    glm::vec3 dir = goal - now;
    // On the goal itself the direction is zero and cannot be looked along; any nonzero one will
    // do, since the object is hidden below in the same frame.
    if (dir == glm::vec3(0.0f)) dir = glm::vec3(1.0f);
    transform().setRotation(sky::math::rotateTowards(transform().rotation(), sky::math::lookRotation(dir), kTurnPerFrame));
    if (glm::distance(now, goal) < kArriveDistance) object().setActive(false);
}

void TranslateObject::describe(sky::Describer& d) {
    d.field("translate", translate);
    d.field("target", target);
    d.field("speed", speed);
}
