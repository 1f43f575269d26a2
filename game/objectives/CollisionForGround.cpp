#include "game/objectives/CollisionForGround.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/RotateParts.h"

void CollisionForGround::onStart() { aeroplaneController = getComponent<AeroplaneController>(); }

void CollisionForGround::onCollisionEnter(const sky::Collision& c) {
    if (c.object) sky::logDebug("{}", c.object->name);
    if (!aeroplaneController || aeroplaneController->ForwardSpeed < kHardContactSpeed) return;
    if (auto* parts = object().root()->getComponent<RotateParts>()) parts->jetExplode();
}

void CollisionForGround::describe(sky::Describer& d) { d.field("aeroplaneController", aeroplaneController); }
