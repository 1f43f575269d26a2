#pragma once
// The flyable planes and the templates that go with them: the display / AI models, the pilot
// ragdolls, the explosion and the water splash.
#include "engine/core/template.h"
#include "engine/core/world.h"

class AeroplaneController;
class PropellerManager;
class RotateParts;

namespace content {

struct PlaneModel;

/// The children of a plane that its flight model reaches (fitPlane's result).
struct PlaneFittings {
    sky::Object& probe;   // "GroundRayCaster", just under the belly
    sky::Object& spawn;   // "PlayerSpawnPos", where the pilot steps out
    sky::Object& trails;  // "Trails", the wingtip trails
    sky::Object& smoke;   // "EngineSmoke", the running engine's exhaust
    sky::Object& black;   // "BlackSmoke", a damaged engine's smoke
};
/// A plane's aircraft components (wirePlane's result), for the caller to tune.
struct PlaneRig {
    AeroplaneController& flight;
    RotateParts& parts;
    PropellerManager& engine;
};

/// Fits the plane `root`, whose model pieces are under `model`, with what its aircraft parts
/// reach, at the points of `pm`: the collision boxes ("Colliders"), the three lamps ("Lights"),
/// the holder ("Parent"), the ground probe, the pilot's spawn point, the effects, and the
/// PlaneParts naming them. Every plane, and every test plane, is fitted here.
PlaneFittings fitPlane(sky::Object& root, sky::Object& model, const PlaneModel& pm);
/// Adds the flight model, the moving parts and the engine to `root`, wired to its fittings;
/// their tuning is the caller's.
PlaneRig wirePlane(sky::Object& root, const PlaneFittings& fittings);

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
