/*
 * Carries its object along a spline by distance rather than by waypoints. Each physics step adds
 * speed * dt to distanceTravelled and places the object at that distance, with endBehaviour passed
 * along to settle distances beyond the path's end. When the path reports a change, the distance is
 * measured again from the object's current position.
 */
#include "game/objectives/PathFollower.h"

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/objectives/objective_rules.h"

void PathFollower::onStart() {
    if (pathSource) pathSource->subscribe(lifetime(), [this] { onPathChanged(); });
}

void PathFollower::onPathChanged() {
    // The plane keeps its place on an edited path.
    if (pathSource) distanceTravelled = pathSource->curve().closestDistanceAlongPath(transform().position());
}

void PathFollower::onPhysicsStep() {
    const float dt = world().time().fixedDeltaTime;
    if (pathSource) {
        const sky::SplineCurve& path = pathSource->curve();
        if (path.empty()) {
            objectives::contentErrorOnce(loggedEmpty_, object(), "the path followed has no points");
        } else {
            distanceTravelled += speed * dt;
            const glm::vec3 euler = sky::math::toEuler(path.rotationAtDistance(distanceTravelled, endBehaviour));
            transform().setPositionAndRotation(path.pointAtDistance(distanceTravelled, endBehaviour),
                                               sky::math::fromEuler({euler.x, euler.y, kHeldRoll}));
        }
    }
    // The limit is tested before the gain, so 54 still rises to 56, while a start at 5 ends at 55.
    if (isF16 && fly && speed <= kTopSpeed) {
        if (time < kStepSeconds) time += dt;
        if (time >= kStepSeconds) {
            speed += kSpeedStep;
            // The excess over the step is dropped: with dt 0.03 the gain comes after 4 steps,
            // every 0.12 s.
            time = 0.0f;
        }
    }
}

void PathFollower::describe(sky::Describer& d) {
    d.field("pathSource", pathSource);
    d.field("endBehaviour", endBehaviour);
    d.field("speed", speed);
    d.field("distanceTravelled", distanceTravelled);
    d.field("isF16", isF16);
    d.field("fly", fly);
    d.field("time", time);
}
