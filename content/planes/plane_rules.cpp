/*
 * Gives plane objects the components that contact handling relies on. addCrashRules prepares a
 * flown plane, which has its own body already, while addAiBody supplies both body and boxes for a
 * display or AI plane.
 */
#include "content/planes/plane_rules.h"

#include "content/planes/plane_models.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/objectives/Collission.h"
#include "game/objectives/CollisionForGround.h"
#include "game/objectives/CollisionWithWaterDummyPlane.h"

namespace content {

void addCrashRules(sky::Object& root, int takeOffSpeed) {
    root.tag = "Player";
    auto& crash = root.addComponent<Collission>();
    crash.takeOffSpeed = takeOffSpeed;
    crash.crashTiltAngle = kCrashTiltAngle;
    root.addComponent<CollisionForGround>();
}

void addAiBody(sky::Object& root, int index) {
    auto& body = root.addComponent<sky::RigidBody>();
    // Kinematic, so contacts and forces do not move it.
    body.isKinematic = true;
    body.useGravity = false;
    sky::Object& colliders = root.world().createObject("Colliders", &root);
    colliders.tag = "PlaneColliders";
    // An index outside 0-4 yields an empty model, hence no boxes. A wheel of radius 0.3 gets a box
    // 0.3 wide and 0.6 high and long.
    const PlaneModel& pm = planeModel(index);
    for (const auto& b : pm.colliders) colliders.addComponent<sky::BoxCollider>(b.size, b.center);
    // A standing plane's wheels stop a walker or the car too (the flyable plane rolls on wheel
    // colliders instead).
    for (const auto& w : pm.wheels)
        colliders.addComponent<sky::BoxCollider>(glm::vec3(w.radius, 2.0f * w.radius, 2.0f * w.radius), w.centre);
    root.addComponent<CollisionWithWaterDummyPlane>();
}

}  // namespace content
