/*
 * Decides between progress and failure by comparing a ring's sibling index with the running count
 * in GameManager::checkPointsCollected. A match goes through passed(), which raises the count and
 * moves the guide line to the next ring or, after the last ring, to the landing zone with a
 * landing hint. A mismatch starts the delayed failure. Either way the ring then hides itself.
 */
#include "game/objectives/CheckPoint.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/characters/ShowInstruction.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/objective_rules.h"

void CheckPoint::onStart() { index = object().siblingIndex(); }

void CheckPoint::passed() {
    GameManager& gm = *GameManager::instance;
    if (auto* box = getComponent<sky::BoxCollider>()) box->setEnabled(false);
    // Counting first makes the new total the index of the next ring: after ring 0 the count is 1,
    // and child(1) gets the guide line.
    ++gm.checkPointsCollected;
    if (!lastCheckPoint) {
        // The guide line moves on to the next ring of the levels flown through rings.
        sky::Object* group = gm.storyRules().rings.get(gm);
        const auto next = static_cast<std::size_t>(gm.checkPointsCollected);
        if (group && next < group->childCount()) objectives::pointGuidanceAt(group->child(next));
        return;
    }
    const int level = gm.levelNum;
    // Without an end position for this level the guide line stays as it was, but the landing hint
    // still shows.
    if (level >= 0 && level < static_cast<int>(gm.levelEndPos.size()) && gm.levelEndPos[level])
        objectives::guideToZone(*gm.levelEndPos[level]);
    if (gm.tyresClosed)
        showInstruction("Reduce your speed to land, Keep your landing gears On",
                        "<color=orange>Reduce</color> your speed to land, Keep your <color=orange>landing gears</color> On");
    else
        showInstruction("Reduce your speed to land", "<color=orange>Reduce</color> your speed to land");
    sky::logDebug("Reduce Your Speed to land");
}

void CheckPoint::onTriggerEnter(sky::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    // Once passed or missed the ring is hidden: no other collider of the plane counts it again,
    // in this step or later.
    if (!gm || !isActiveAndEnabled() || !objectives::isPlayer(other.object())) return;
    MenuScript* ms = MenuScript::instance.get();
    // Both numbers start at 0: flying through ring 2 with a count of 1 means ring 1 was skipped.
    if (gm->checkPointsCollected == index) {
        passed();
        if (ms) objectives::playOnGameManager(ms->checkPointSound);
    } else {
        objectives::clearFramingTarget();
        gm->LevelFailedWithDelay("You Have Missed the checkpoint", kMissedDelay);
        if (ms) objectives::playOnGameManager(ms->loseSound);
    }
    object().setActive(false);
}

void CheckPoint::CloseIns() {
    MenuScript* ms = MenuScript::instance.get();
    if (ms && ms->insText)
        if (sky::Object* box = ms->insText->object().parent()) box->setActive(false);
}

void CheckPoint::describe(sky::Describer& d) {
    d.field("index", index);
    d.field("lastCheckPoint", lastCheckPoint);
    d.op("CloseIns", &CheckPoint::CloseIns);
}
