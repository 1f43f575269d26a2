/*
 * Moves a plane by growing one travelled distance each physics step and turning it into a pose. On
 * the path the spline supplies that pose; beyond a stopping path's end circlePastEnd takes over
 * from the same distance. A change to the path recomputes the distance from where the plane is, so
 * the next step continues from there.
 */
#include "game/objectives/PathFollower.h"

#include <cmath>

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
            // The distance is not clamped at the end, so the excess measures how far round the
            // circle the plane is. The return also skips the speeding up below.
            if (circleRadius > 0.0f && endBehaviour == sky::PathEnd::Stop && distanceTravelled > path.length()) {
                circlePastEnd(path);
                return;
            }
            // Pitch and yaw come from the path; its own roll is dropped for the held one.
            const glm::vec3 euler = sky::math::toEuler(path.rotationAtDistance(distanceTravelled, endBehaviour));
            transform().setPositionAndRotation(path.pointAtDistance(distanceTravelled, endBehaviour),
                                               sky::math::fromEuler({euler.x, euler.y, kHeldRoll}));
        }
    }
    // The test comes before the step, so 54 still passes and becomes 56, which ends it.
    if (isF16 && fly && speed <= kTopSpeed) {
        if (time < kStepSeconds) time += dt;
        if (time >= kStepSeconds) {
            speed += kSpeedStep;
            time = 0.0f;
        }
    }
}

void PathFollower::circlePastEnd(const sky::SplineCurve& path) {
    // Round to the right from the end point, leaving it on the path's last heading.
    const float end = path.length();
    const glm::vec3 at = path.pointAtDistance(end, sky::PathEnd::Stop);
    glm::vec3 ahead = path.directionAtDistance(end, sky::PathEnd::Stop);
    ahead.y = 0.0f;
    // A path ending straight up or down leaves no level heading, and normalizing a zero vector
    // would give NaN; world z stands in.
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    const glm::vec3 right{ahead.z, 0.0f, -ahead.x};
    // Arc length over radius gives radians: 157 units past the end at radius 100 is about a
    // quarter turn, 100 ahead and 100 right of the end, heading right.
    const float a = (distanceTravelled - end) / circleRadius;
    const glm::vec3 p = at + (ahead * std::sin(a) + right * (1.0f - std::cos(a))) * circleRadius;
    const glm::vec3 euler = sky::math::toEuler(sky::math::lookRotation(ahead * std::cos(a) + right * std::sin(a)));
    transform().setPositionAndRotation(p, sky::math::fromEuler({euler.x, euler.y, kHeldRoll}));
}

void PathFollower::describe(sky::Describer& d) {
    d.field("pathSource", pathSource);
    d.field("endBehaviour", endBehaviour);
    d.field("speed", speed);
    d.field("distanceTravelled", distanceTravelled);
    d.field("isF16", isF16);
    d.field("fly", fly);
    d.field("circleRadius", circleRadius);
    d.field("time", time);
}
