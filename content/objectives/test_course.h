#pragma once
// A small course in the airport where every objective piece can be tried: rings flown in order,
// a few stars, an escort jet on its path and a passenger walking its waypoints. Everything sits
// west of the runway, clear of the take-off climb and the circuit.
//
//   /TestCourse/Rings/Ring0..2      story rings at 150 m over the grass, leading west-north-west
//   /TestCourse/EscortPath          the escort's path (take-off east of the runway, a loop, landing)
//   /TestCourse/EscortJet           parked at the path's start
//   /TestCourse/PassengerWaypoints  five waypoints on the apron
//   /TestCourse/Passenger           standing at the first of them
//   /StarsInEnv/Star0..2            two stars in the air, one on the apron
#include "engine/core/world.h"

namespace content {

/// Builds the test course; returns StarsInEnv (GameManager.StarsInEnv).
sky::Object& buildTestCourse(sky::World& world);

}  // namespace content
