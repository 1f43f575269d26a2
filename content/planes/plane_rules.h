#pragma once
// What the game's contact rules need on the planes: the flyable plane's root is the player's
// ("Player") and judges its crashes; an AI or display model gets a kinematic body with the plane's
// collision boxes, so triggers (rings, landing zones, the water) see it fly through.
#include "engine/core/object.h"

namespace content {

/// The body resting on the ground tilted more than this (degrees) is a crash.
inline constexpr float kCrashTiltAngle = 60.0f;

/// Tags the root "Player" and adds Collission (with the plane's take-off speed) and CollisionForGround.
void addCrashRules(sky::Object& root, int takeOffSpeed);
/// A kinematic body, the collision boxes of plane `index` on a "Colliders" child tagged
/// "PlaneColliders", and CollisionWithWaterDummyPlane.
void addAiBody(sky::Object& root, int index);

}  // namespace content
