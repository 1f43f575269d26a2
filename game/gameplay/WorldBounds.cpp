/*
 * Keeps the active plane inside the flying area, once per physics step. The step first checks that
 * there is a live plane, then whether it has sunk under the world, then the warning, and last the
 * turn back toward the centre. A crash ends the step early and sets LevelGotFailed, which makes
 * the following steps stop at the first check.
 */
#include "game/gameplay/WorldBounds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/GameManager.h"

void WorldBounds::onCreate() { instance = this; }

void WorldBounds::onDestroy() {
    // Clears the reference only if it is still this one, so a replacement that has registered
    // itself stays reachable.
    if (instance == this) instance = nullptr;
}

void WorldBounds::showWarning(bool on) {
    warned = on;
    if (sky::Object* w = warning.get(); w && w->activeSelf() != on) w->setActive(on);
}

void WorldBounds::onPhysicsStep() {
    GameManager* gm = GameManager::instance.get();
    sky::Object* jet = gm ? gm->activeJet.get() : nullptr;
    sky::RigidBody* body = jet && jet->activeInHierarchy() ? jet->getComponent<sky::RigidBody>() : nullptr;
    // Both flags are cleared here too, or the warning would stay up after a crash or a change to
    // no plane.
    if (!body || gm->jetDestroyed || gm->LevelGotFailed) {
        turning = false;
        if (warned) showWarning(false);
        return;
    }
    const glm::vec3 p = body->position();
    const glm::vec2 out = glm::vec2(p.x, p.z) - centre;
    const float distance = glm::length(out);

    // Under the world: a tunnelling step or a gap can never leave a plane flying below it.
    const bool overIsland = p.x >= island.x && p.x <= island.z && p.z >= island.y && p.z <= island.w;
    // With the default heights a plane counts as crashed below -4 over the sea and below -3 over
    // the island.
    const float floor = (overIsland ? groundLevel : seaLevel) - depthAllowance;
    if (p.y < floor) {
        const float surface = overIsland ? groundLevel : seaLevel;
        sky::logInfo("the plane is {:.1f} m under the {}: crashed", surface - p.y, overIsland ? "ground" : "sea");
        body->setPosition({p.x, surface, p.z});  // the wreck lies where it can be seen
        gm->LevelGotFailed = true;
        if (!overIsland) {
            gm->crashedInWater = true;
            if (gm->splashWater) world().instantiate(gm->splashWater, glm::vec3(p.x, seaLevel, p.z), sky::math::fromEuler({-90.0f, 0.0f, 0.0f}), jet);
        }
        if (auto* parts = jet->getComponent<RotateParts>()) parts->ExplodeTheJet();
        return;
    }

    if ((distance > warnRadius) != warned) showWarning(distance > warnRadius);
    const glm::vec3 v = body->velocity();
    const glm::vec2 ground(v.x, v.z);
    // Turning until the plane heads inward again, however far past the radius it came.
    turning = distance > turnRadius && glm::dot(ground, out) > 0.0f;
    // Without ground speed there is no heading to turn, as in a vertical fall.
    if (!turning || glm::dot(ground, ground) < 1e-6f) return;
    // The shorter way round toward the centre, at most turnRate this step.
    const float heading = std::atan2(ground.x, ground.y), home = std::atan2(-out.x, -out.y);
    // The remainder wraps the difference into -pi to pi: from 170 to -170 degrees it gives 20, not
    // -340.
    float delta = std::remainder(home - heading, 2.0f * glm::pi<float>());
    // Turn rate is speed divided by radius. At 100 m/s an 800 m wide turn needs about 14 degrees a
    // second, so turnRate's 25 applies; at 200 m/s it needs about 29, which wins.
    const float rate = std::max(glm::radians(turnRate), glm::length(ground) * 2.0f / std::max(widestTurn, 1.0f));
    const float step = rate * world().time().fixedDeltaTime;
    delta = glm::clamp(delta, -step, step);
    const glm::quat yaw = glm::angleAxis(delta, glm::vec3(0.0f, 1.0f, 0.0f));
    body->setRotation(glm::normalize(yaw * body->rotation()));
    // Velocity gets the same yaw as the body, so speed, climb and the angle to the airflow are
    // unchanged.
    body->setVelocity(yaw * v);
}

void WorldBounds::describe(sky::Describer& d) {
    d.field("centre", centre);
    d.field("warnRadius", warnRadius);
    d.field("turnRadius", turnRadius);
    d.field("turnRate", turnRate);
    d.field("widestTurn", widestTurn);
    d.field("seaLevel", seaLevel);
    d.field("groundLevel", groundLevel);
    d.field("island", island);
    d.field("depthAllowance", depthAllowance);
    SKY_REF(d, warning);
    d.field("warned", warned);
    d.field("turning", turning);
}
