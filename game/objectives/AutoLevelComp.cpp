/*
 * Tests the root of whatever enters, so a child collider of the plane counts; the trigger then
 * deactivates itself after raising the flag.
 */
#include "game/objectives/AutoLevelComp.h"

#include "engine/physics/collider.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/objective_rules.h"

void AutoLevelComp::onTriggerEnter(sky::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !objectives::rootIsPlayer(other.object())) return;
    gm->spawnDummyPlaneForLanding = true;
    object().setActive(false);
}
