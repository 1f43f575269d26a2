/*
 * Sorts the plane's contacts into crashes, water skims and quick-level rings. Solid contacts come
 * through onCollisionEnter and onCollisionStay, which share runOnce as a latch; triggers are told
 * apart by tag and ignore that latch. A crash marks the level failed in GameManager and has
 * RotateParts on the root explode the plane, at once for an obstacle and after a delay for water.
 */
#include "game/objectives/Collission.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/RotateParts.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/QuickLevelRules.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/objective_rules.h"
#include "platform/minimap/radar_minimap.h"

void Collission::onStart() { aeroplaneController = getComponent<AeroplaneController>(); }

void Collission::waterPlacement(const sky::Template& tpl) {
    if (!tpl) return;
    // The splash hangs under the plane, 2 units below its position. LevelCompCollider relies on
    // this when it searches below the active jet for the looping skim.
    world().instantiate(tpl, transform().position() - glm::vec3(0.0f, 2.0f, 0.0f),
                        sky::math::fromEuler({-90.0f, 0.0f, 0.0f}), &object());
}

bool Collission::restingUpsideDown(const sky::Object& other) const {
    if (!other.compareTag("Ground")) return false;
    // The y part of the up vector is the cosine of the tilt. At 60 degrees the limit is 0.5: a
    // tilt of 50 gives about 0.64 and passes, 70 gives about 0.34 and is a crash.
    return transform().up().y < std::cos(glm::radians(crashTiltAngle));
}

void Collission::obstacleCrash() {
    runOnce = true;
    if (GameManager* gm = GameManager::instance.get()) gm->LevelGotFailed = true;
    if (auto* parts = object().root()->getComponent<RotateParts>()) parts->ExplodeTheJet();
}

void Collission::onCollisionStay(const sky::Collision& c) {
    // A plane may slide on its belly and only then turn over: judge it while it rests, too.
    const GameManager* gm = GameManager::instance.get();
    if (runOnce || !c.object || (gm && gm->jetDestroyed)) return;
    if (restingUpsideDown(*c.object)) obstacleCrash();
}

void Collission::onCollisionEnter(const sky::Collision& c) {
    GameManager* gm = GameManager::instance.get();
    if (runOnce || !gm || !c.object) return;
    const sky::Object& other = *c.object;
    const float speed = aeroplaneController ? aeroplaneController->ForwardSpeed : 0.0f;
    const float takeOff = static_cast<float>(takeOffSpeed);
    if (gm->jetDestroyed) return;
    // Comes before the speed test because lying overturned is a crash at any speed.
    if (restingUpsideDown(other)) return obstacleCrash();
    // These harmless contacts return without setting runOnce, so a later, harder one is still
    // judged.
    if (speed < takeOff && !gm->tyresClosed) return;
    if (other.compareTag("Ground") || other.compareTag("PlaneColliders")) return;
    runOnce = true;
    if (!other.compareTag("Water")) return obstacleCrash();

    // The water probe of the flight model may have seen the sea first: one splash, one failure.
    if (gm->crashedInWater) return;
    // The skim needs both the open landing zone and a speed below take-off. With takeOffSpeed 30
    // and tyresClosed set, touching the water at 25 inside the zone only splashes, while 30 is a
    // crash.
    if (!gm->level5WaterCollision || speed >= takeOff) {
        gm->crashedInWater = true;
        gm->LevelGotFailed = true;
        waterPlacement(gm->splashWater);
        // The failure flags are already set at this point; only the explosion waits.
        invoke("delay", kWaterCrashDelay);
    } else {
        waterPlacement(gm->splashWater2);
    }
    sky::logDebug("Level 5 Water Collision is    {}", gm->level5WaterCollision ? "True" : "False");
    sky::logDebug("Areoplane Forward Speed   {}", speed);
}

void Collission::delay() {
    if (auto* parts = object().root()->getComponent<RotateParts>()) parts->ExplodeTheJet();
}

void Collission::onTriggerEnter(sky::Collider& other) {
    sky::Object& o = other.object();
    // Several colliders of the plane may cross one ring or the finish in the same step: once the
    // first has taken it (hidden or going), the rest see nothing.
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    GameManager* gm = GameManager::instance.get();
    if (o.compareTag("CheckPoint")) {
        CheckPointFunc(&o);
    } else if (o.compareTag("TimeCheck")) {
        if (gm) gm->timeSpent = quick::kTimerSeconds;  // a "TimeCheck" ring restores the whole timer
        CheckPointFunc(&o);
    } else if (o.compareTag("FinishPoint")) {
        world().destroy(o);
        if (!gm) return;
        // The finish counts as one more checkpoint, added before the completion op runs so that
        // the total includes it.
        ++gm->checkPointsCollectedSmallLevels;
        sky::callOp(*gm, "LevelCompleteSmallLevelsMode");
    }
}

void Collission::CheckPointFunc(sky::Ref<sky::Object> go) {
    sky::Object* ring = go.get();
    if (!ring) return;
    if (sky::Object* parent = ring->parent()) {
        // Sibling order is the course order: passing index 2 shows index 3, and the last child
        // shows nothing.
        const std::size_t next = static_cast<std::size_t>(ring->siblingIndex()) + 1;
        if (next < parent->childCount()) parent->child(next)->setActive(true);
    } else {
        objectives::contentErrorOnce(loggedNoParent_, *ring, "a ring must be a child of its course");
    }
    ring->setActive(false);
    if (auto* marker = ring->getComponent<sky::MinimapMarker>()) marker->HideMarker();
    if (MenuScript* ms = MenuScript::instance.get()) objectives::playOnGameManager(ms->checkPointSound);
    if (GameManager* gm = GameManager::instance.get()) ++gm->checkPointsCollectedSmallLevels;
}

void Collission::describe(sky::Describer& d) {
    d.field("takeOffSpeed", takeOffSpeed);
    d.field("runOnce", runOnce);
    d.field("crashTiltAngle", crashTiltAngle);
    d.field("aeroplaneController", aeroplaneController);
    d.op("CheckPointFunc", &Collission::CheckPointFunc);
    d.op("delay", &Collission::delay);
}
