/*
 * Handles two independent events for an AI plane: runOnce limits the splash to the first water
 * entry, while reaching the finish is reported whether or not the plane has touched water.
 */
#include "game/objectives/CollisionWithWaterDummyPlane.h"

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "game/gameplay/GameManager.h"

void CollisionWithWaterDummyPlane::onTriggerEnter(sky::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (other.object().compareTag("Water") && !runOnce) {
        runOnce = true;
        // The splash is placed 2 units below the plane and parented to it, so it travels along.
        if (gm->splashWater2)
            world().instantiate(gm->splashWater2, transform().position() - glm::vec3(0.0f, 2.0f, 0.0f),
                                sky::math::fromEuler({-90.0f, 0.0f, 0.0f}), &object());
        return;
    }
    if (other.object().compareTag("FinishPoint")) gm->OpponentReachedFinish();
}

void CollisionWithWaterDummyPlane::describe(sky::Describer& d) { d.field("runOnce", runOnce); }
