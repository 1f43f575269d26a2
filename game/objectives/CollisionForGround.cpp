#include "game/objectives/CollisionForGround.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/RotateParts.h"

void CollisionForGround::onStart() { aeroplaneController = getComponent<AeroplaneController>(); }

void CollisionForGround::onCollisionEnter(const sky::Collision& c) {
    if (!c.object) return;
    sky::logDebug("{}", c.object->name);
    // The runway itself is no obstacle: a fast jet's tail touches it as the nose comes up, and
    // a plane turned over on it is judged by Collission.
    if (c.object->compareTag("Ground")) return;
    if (!aeroplaneController || aeroplaneController->ForwardSpeed < kHardContactSpeed) return;
    if (auto* parts = object().root()->getComponent<RotateParts>()) parts->jetExplode();
}

void CollisionForGround::describe(sky::Describer& d) { d.field("aeroplaneController", aeroplaneController); }
