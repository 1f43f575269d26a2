/*
 * Reacts to a trigger tagged "Water" by staging the accident and then failing the level through
 * the GameManager. The isCar flag picks the branch: the car is halted where it is, while the pilot
 * is replaced by a ragdoll. Both branches only choose the effects and the reason text, and they
 * share the ending.
 */
#include "game/objectives/PlayerCollision.h"

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/gameplay/GameManager.h"
#include "game/objectives/objective_rules.h"

void PlayerCollision::onTriggerEnter(sky::Collider& other) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !other.object().compareTag("Water")) return;
    const glm::vec3 at = transform().position();
    const glm::quat splashTurn = sky::math::fromEuler({-90.0f, 0.0f, 0.0f});
    std::string reason;
    if (isCar) {
        sky::Object* parent = object().parent();
        // Hung on the parent, not on this object, which is switched off below and would take a
        // child splash with it.
        if (gm->splashWater) world().instantiate(gm->splashWater, at, splashTurn, parent);
        if (sky::Object* car = parent ? parent->parent() : nullptr)
            if (auto* body = car->getComponent<sky::RigidBody>()) {
                body->setVelocity(glm::vec3(0.0f));
                body->drag = kCarWaterDrag;
            }
        reason = "Your car has crashed in water";
    } else {
        const int i = gm->charIndex;
        // A charIndex without a ragdoll costs only the body: the error is logged once, and the
        // splash and the failure still follow.
        if (i >= 0 && i < static_cast<int>(gm->characterRagdolls.size()) && gm->characterRagdolls[i])
            world().instantiate(gm->characterRagdolls[i], at, transform().rotation());
        else
            objectives::contentErrorOnce(loggedNoRagdoll_, object(),
                                         "characterRagdolls has no ragdoll for charIndex " + std::to_string(i));
        if (gm->splashWater) world().instantiate(gm->splashWater, at, splashTurn).transform().setLocalScale(glm::vec3(1.0f));
        reason = "You Have Drowned in water";
    }
    gm->LevelFailedWithDelay(reason, kFailDelay);
    // Comes last, after the effects have read this object's position and the failure has been
    // handed to the GameManager.
    object().setActive(false);
}

void PlayerCollision::describe(sky::Describer& d) { d.field("isCar", isCar); }
