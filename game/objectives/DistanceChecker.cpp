/*
 * Measures the distance between the escort jet and its Target each frame and uses it for two
 * decisions: starting the jet's PathFollower when the player is near, and failing the level when
 * he is too far. A range failure sets runOnce, which ends both checks.
 */
#include "game/objectives/DistanceChecker.h"

#include "engine/core/world.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/LevelCompCollider.h"
#include "game/objectives/PathFollower.h"
#include "game/objectives/objective_rules.h"

// Needs a live GameManager, which onFrame has checked. A level without an end zone counts as not
// approaching, so the range limit stays in force there.
bool DistanceChecker::onLandingApproach() const {
    const GameManager& gm = *GameManager::instance;
    // Once the landing cinematic has begun the jet may fly where it likes: a correct landing must
    // not fail because the escort flew on.
    if (gm.spawnDummyPlaneForLanding || gm.dummyForLandSpawned) return true;
    const int level = gm.levelNum;
    if (level < 0 || level >= static_cast<int>(gm.levelEndPos.size()) || !gm.levelEndPos[level]) return false;
    const auto* zone = gm.levelEndPos[level]->getComponent<LevelCompCollider>();
    // LevelCompCollider sets this flag once its approach warning or runway notice has been given.
    return zone && zone->showSpeedReduceWarning;
}

void DistanceChecker::onFrame() {
    GameManager* gm = GameManager::instance.get();
    if (runOnce || !gm) return;
    if (Target) dis = glm::distance(transform().position(), Target->transform().position());
    if (dis > kMaxRange && !onLandingApproach()) {
        runOnce = true;
        objectives::clearFramingTarget();
        if (MenuScript* ms = MenuScript::instance.get()) objectives::playOnGameManager(ms->loseSound);
        // The level counts as failed at once; only the panel waits for kFailDelay.
        gm->LevelGotFailed = true;
        invoke("delayForLevelFaild", kFailDelay);
    }
    if (dis < kTakeOffRange)
        if (auto* follower = getComponent<PathFollower>(); follower && !follower->fly) {
            follower->setEnabled(true);
            follower->speed = kTakeOffSpeed;
            follower->fly = true;
        }
}

void DistanceChecker::delayForLevelFaild() {
    if (GameManager* gm = GameManager::instance.get()) gm->LevelFailed("You have missed the target");
}

void DistanceChecker::describe(sky::Describer& d) {
    d.field("Target", Target);
    d.field("runOnce", runOnce);
    d.field("dis", dis);
    d.op("delayForLevelFaild", &DistanceChecker::delayForLevelFaild);
    d.op("SetTarget", &DistanceChecker::SetTarget);
}
