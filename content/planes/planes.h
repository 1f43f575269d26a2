#pragma once
// The flyable planes and the templates that go with them: the display / AI models, the pilot
// ragdolls, the explosion and the water splash.
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace content {

/// Builds flyable plane `index` (0-4) as an inactive root object named after its tuning row.
sky::Object& buildFlyablePlane(sky::World& world, int index);
/// The display and AI model of plane `index`: child 0 the model (child 0 flying, child 1 parked),
/// children 1 and 2 parts shown only when parked, child 3 the collision boxes of its kinematic body.
sky::Template planeDummyTemplate(int index);
/// A plane parked at a marker or a parking spot, offering plane `index` to a pilot who walks up
/// (the display model's looks, as a template of its own).
sky::Template parkedPlaneTemplate(int index);
/// The thrown-out pilot of character `index`.
sky::Template pilotRagdollTemplate(int index);
/// The fireball and smoke of a crash.
sky::Template explosionTemplate();
/// The splash of a plane hitting water.
sky::Template splashTemplate();
/// Height of the plane's root above the ground when it stands on its wheels.
float planeRestHeight(int index);

}  // namespace content
