/*
 * Moves its own object from waypoint to waypoint while startMoving is set. Each frame onFrame()
 * steps toward the point at currentWayPointID, turns to face it, and raises the index once the
 * point is near enough. The end of the path, an index out of range and a missing path or point all
 * finish in arrive().
 */
#include "game/objectives/MovePathScript.h"

#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/objectives/EditorPath.h"
#include "game/objectives/objective_rules.h"

void MovePathScript::arrive() {
    // "Walk" was set on the walker's animators, its own or its group's: clear it on the same ones.
    for (sky::Animator* a : object().getComponentsInChildren<sky::Animator>(true)) a->setBool("Walk", false);
    startMoving = false;
}

void MovePathScript::onFrame() {
    if (!startMoving) return;
    const int count = PathFollow ? static_cast<int>(PathFollow->path_objs.size()) : 0;
    if (count == 0) {
        objectives::contentErrorOnce(loggedNoPath_, object(), "the walk has no waypoints");
        return arrive();
    }
    // The index stays at count after a finished walk, so setting startMoving again ends at once
    // unless currentWayPointID is also put back.
    if (currentWayPointID < 0 || currentWayPointID >= count) return arrive();
    const sky::Object* point = PathFollow->path_objs[static_cast<std::size_t>(currentWayPointID)].get();
    if (!point) {
        objectives::contentErrorOnce(loggedNoPath_, object(), "a waypoint of the walk is missing");
        return arrive();
    }
    const float dt = world().time().deltaTime;
    const glm::vec3 p = point->transform().position();
    // Measured before the step, so the index moves on one frame late: with a reach of 1, a step
    // from 1.01 to 0.99 still counts as 1.01.
    const float d = glm::distance(p, transform().position());
    const glm::vec3 now = sky::math::moveTowards(transform().position(), p, speed * dt);
    transform().setPosition(now);
    const glm::vec3 look = rotateAtYPos ? p - now : glm::vec3(p.x, now.y, p.z) - now;
    // Covers a share of the remaining turn: 5 * 0.02 s is a tenth of it per frame, so the turn
    // slows as it closes.
    transform().setRotation(sky::math::slerp(transform().rotation(), sky::math::lookRotation(look), rotationSpeed * dt));
    if (d <= reachDisance && currentWayPointID < count) ++currentWayPointID;
    if (currentWayPointID >= count) arrive();
}

void MovePathScript::describe(sky::Describer& d) {
    d.field("PathFollow", PathFollow);
    d.field("currentWayPointID", currentWayPointID);
    d.field("speed", speed);
    d.field("reachDisance", reachDisance);
    d.field("rotationSpeed", rotationSpeed);
    d.field("rotateAtYPos", rotateAtYPos);
    d.field("startMoving", startMoving);
}
