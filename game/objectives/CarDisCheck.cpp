/*
 * Measures the pilot's distance to this car each frame and, once per approach, writes the car's
 * references into the shared GameManager: active car, seat, stand point and walking path. The same
 * pass gives the grips to the pilot's arm solvers, aims the car camera and swaps the steering
 * wheels. Nothing is taken back here when the pilot walks off again.
 */
#include "game/objectives/CarDisCheck.h"

#include <string>

#include "game/gameplay/GameManager.h"
#include "game/objectives/objective_rules.h"
#include "platform/camera/follow_camera.h"
#include "platform/character/arm_ik.h"
#include "platform/character/character_controller.h"

void CarDisCheck::onFrame() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->Player) return;
    dis = glm::distance(transform().position(), gm->Player->transform().position());
    // Re-arms the car: at 7.0 units or more playOnce drops, so the next approach hands over again.
    if (dis >= kArmDistance) {
        playOnce = false;
        return;
    }
    // Tested before the latch is set, so a pilot still getting out within range is picked up on a
    // later frame.
    if (playOnce || !gm->CompletelyOutFromCar) return;
    playOnce = true;
    const int c = gm->charIndex;
    // A missing row ends the hand-over before anything in GameManager has changed.
    if (c < 0 || c >= static_cast<int>(characters.size())) {
        objectives::contentErrorOnce(loggedNoRow_, object(), "characters has no row for charIndex " + std::to_string(c));
        return;
    }
    gm->ActiveCar = &object();
    gm->playerSitPosition = characters[static_cast<std::size_t>(c)].playerSitPos;
    gm->playerStandPosition = playerStandPos;
    // The hands' grips on this car's wheel (the solvers switch on when the pilot drives).
    if (auto* pilot = gm->Player->getComponent<sky::CharacterController>()) {
        auto grip = [](const sky::Ref<sky::Object>& shoulder, const sky::Ref<sky::Object>& elbow, const sky::Ref<sky::Object>& hand) {
            if (auto* ik = shoulder ? shoulder->getComponent<sky::ArmIK>() : nullptr) {
                ik->elbow = elbow;
                ik->hand = hand;
                ik->target = hand;
            }
        };
        grip(pilot->leftShoulder, LeftElbow, LeftHand);
        grip(pilot->rightShoulder, RightElbow, RightHand);
    }
    if (gm->carCamRig)
        if (auto* follow = gm->carCamRig->getComponent<sky::FollowCamera>()) follow->target = &object();
    gm->ActiveCarWayPoints = wayPoints;
    // All wheels are hidden first, so the chosen one stays visible even if rows share it.
    for (const PlayerStats& row : characters)
        if (row.steering) row.steering->setActive(false);
    if (const auto& steering = characters[static_cast<std::size_t>(c)].steering) steering->setActive(true);
}

void CarDisCheck::describe(sky::Describer& d) {
    SKY_REF(d, wayPoints);
    SKY_REF(d, LeftElbow);
    SKY_REF(d, LeftHand);
    SKY_REF(d, RightElbow);
    SKY_REF(d, RightHand);
    SKY_REF(d, playerStandPos);
    SKY_REF(d, glowCircle);
    d.field("dis", dis);
    d.field("playOnce", playOnce);
}
