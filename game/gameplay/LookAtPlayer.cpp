/*
 * Runs a mission marker from one per-frame method that turns, scales, arms and restocks it in that
 * order. Turning follows the GameManager's activePlayer, while every distance is measured to
 * Player, the pilot. A marker in reach writes its level and itself into the shared GameManager,
 * and nearestMission then decides which marker may disarm the button. An armed marker ends its
 * frame early, so the metre label and the plane placement run only when it is not armed.
 */
#include "game/gameplay/LookAtPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/number_format.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/render/text_mesh.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/CheckDistancce.h"

namespace {
// The pilot stands on the airport, out of every plane and car: only then may a marker offer its
// mission (a pilot sitting in a stopped plane near another marker must not change the level).
bool pilotOnFoot(const GameManager& gm) {
    return gm.Player && gm.Player->activeInHierarchy() && !gm.isEnteredInPlane && !gm.isEnteredInCar &&
           !gm.isSmallLevelsMode;
}
}  // namespace

void LookAtPlayer::onFrame() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    sky::Transform& t = transform();
    if (gm->activePlayer) {
        glm::vec3 look = gm->activePlayer->transform().position() - t.position();
        if (glm::length(look) > 1e-3f) {
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them, hence the 0.5: 0.25 degrees compares against cos(0.125 degrees). The absolute
            // value is needed because a quaternion and its negative are the same rotation. A
            // marker 10 degrees off turns 4, 4 and then 2 degrees.
            static const float facingDot = std::cos(glm::radians(kFacingTolerance) * 0.5f);
            const glm::quat now = t.rotation(), want = sky::math::lookRotation(glm::normalize(look));
            if (std::abs(glm::dot(now, want)) < facingDot) t.setRotation(sky::math::rotateTowards(now, want, kTurnPerFrame));
        }
    }
    if (!gm->Player) return;
    const float d = glm::distance(t.position(), gm->Player->transform().position());
    // At 14 units the scale is 14 / 35 = 0.4; below 10.5 it stays at 0.3. An unchanged scale is
    // not written again.
    if (const glm::vec3 s(std::clamp(d / kScaleDistance, kMinScale, 1.0f)); d <= kScaleDistance && s != t.localScale())
        t.setLocalScale(s);

    if (d < kArmDistance && pilotOnFoot(*gm)) {
        if (text) text->text = task;
        // Forgetting the shown metres forces the label to be rewritten when the pilot leaves, even
        // at the same distance as before.
        shownMetres_ = kNoMetres;
        gm->levelNum = levelNum;
        gm->nearestMission = &object();
        if (gm->missionBtn) gm->missionBtn->interactable = true;
        return;
    }
    // Only the marker that armed the button last may disarm it; otherwise every distant marker
    // would switch off a nearer one's offer.
    if (gm->nearestMission.get() == &object() && gm->missionBtn) gm->missionBtn->interactable = false;
    if (text && sky::shownWholeF0(d) != shownMetres_) {
        shownMetres_ = sky::shownWholeF0(d);
        text->text = sky::formatF0(d) + " m";
    }
    if (d >= kRespawnDistance && spawnOnce && (!planeClone || !planeClone->activeSelf())) placePlane();
}

// Clears spawnOnce first, so one request places at most one plane, even when there is no template
// to place.
void LookAtPlayer::placePlane() {
    spawnOnce = false;
    // The plane left behind by the last free flight goes first: each cycle would leave one more.
    if (planeClone) world().destroy(*planeClone);
    if (!prePositionedPlane) return;
    sky::Object& plane = world().instantiate(prePositionedPlane, planePos, sky::math::fromEuler(planeRot));
    planeClone = plane;
    // The GameManager finds the parked plane by looking up thisPlane by name, so it must follow
    // the new copy.
    thisPlane = plane;
    for (const auto& c : object().children()) c->setActive(true);
    if (auto* spot = plane.getComponent<CheckDistancce>()) spot->setEnabled(true);
}

void LookAtPlayer::describe(sky::Describer& d) {
    d.field("text", text);
    d.field("task", task);
    d.field("levelNum", levelNum);
    d.field("planePos", planePos);
    d.field("planeRot", planeRot);
    d.field("thisPlane", thisPlane);
    d.field("spawnOnce", spawnOnce);
    d.field("planeClone", planeClone);
}
