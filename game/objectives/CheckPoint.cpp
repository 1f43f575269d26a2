#include "game/objectives/CheckPoint.h"

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/MenuScript.h"
#include "game/objectives/objective_rules.h"

void CheckPoint::onStart() { index = object().siblingIndex(); }

void CheckPoint::passed() {
    GameManager& gm = *GameManager::instance;
    if (auto* box = getComponent<sky::BoxCollider>()) box->setEnabled(false);
    ++gm.checkPointsCollected;
    if (!lastCheckPoint) {
        // The ring levels point the guide line and the sign at the next ring.
        const sky::Ref<sky::Object>& rings = gm.levelNum == 7 ? gm.level8CheckPoints : gm.level4CheckPoints;
        const auto next = static_cast<std::size_t>(gm.checkPointsCollected);
        if ((gm.levelNum == 3 || gm.levelNum == 7) && rings && next < rings->childCount()) gm.pointGuidanceAt(rings->child(next));
        return;
    }
    if (gm.levelNum >= 0 && gm.levelNum < static_cast<int>(gm.levelEndPos.size()))
        gm.pointGuidanceAt(gm.levelEndPos[gm.levelNum].get());
    if (gm.tyresClosed)
        objectives::showMessage("Reduce your speed to land, Keep your landing gears On",
                                "<color=orange>Reduce</color> your speed to land, Keep your <color=orange>landing gears</color> On");
    else
        objectives::showMessage("Reduce your speed to land", "<color=orange>Reduce</color> your speed to land");
    sky::logDebug("Reduce Your Speed to land");
}

void CheckPoint::onTriggerEnter(sky::Collider& other) {
    GameManager* gm = GameManager::instance;
    // Once passed or missed the ring is hidden: no other collider of the plane counts it again,
    // in this step or later.
    if (!gm || !isActiveAndEnabled() || !objectives::isPlayer(other.object())) return;
    MenuScript* ms = MenuScript::instance;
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
    MenuScript* ms = MenuScript::instance;
    if (ms && ms->insText)
        if (sky::Object* box = ms->insText->object().parent()) box->setActive(false);
}

void CheckPoint::describe(sky::Describer& d) {
    d.field("index", index);
    d.field("lastCheckPoint", lastCheckPoint);
    d.op("CloseIns", &CheckPoint::CloseIns);
}
