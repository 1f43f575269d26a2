#pragma once
// The airport of scene 1: an island with a 2 km runway, a parallel taxiway, an apron with
// hangars, a control tower and a terminal, houses and trees, hills at its edges and the sea around.
//
// Rule tags: every surface a plane may roll on or the pilot may walk on is tagged "Ground" (runway,
// taxiways, apron, grass, beach); the sea is tagged "Water" (a solid surface for planes and ray
// casts, plus trigger volumes over it, on the ignore-ray-cast layer, for the pilot and the car);
// buildings, trees, the windsock and the hills keep the default tag: they are obstacles.
//
// Named children of the returned root "Airport" (paths from the scene root):
//   /Airport/RunwayStart       on the runway's centre line at its south threshold, facing north
//                              (+z) down the runway; y is the runway surface.
//   /Airport/RunwayEnd         on the centre line at the north threshold, facing south (-z) back
//                              down the runway (the start for the opposite direction).
//   /Airport/ParkingSpots      holds ParkingSpot0 .. ParkingSpot5 on the apron, each facing east
//                              (+x) toward the taxiway, at the apron's surface.
//   /Airport/PilotSpawn        where the pilot first stands, on the apron.
//   /Airport/Runway, /Airport/Taxiways/{Taxiway,TaxiLink0..2}, /Airport/Apron, /Airport/Ground
//   (the grass), /Airport/Beach, /Airport/Sea (and its WaterTrigger* children),
//   /Airport/Buildings/{Hangar0..2,ControlTower,Terminal,FuelTank0..1,House0..5,Windsock},
//   /Airport/Trees/Tree*, /Airport/Hills/Hill0..12.
// Sizes and positions come from content::kAirportLayout (airport_layout.h).
#include "engine/core/world.h"

namespace content {

/// Builds the airport as a root object named "Airport" and returns it. Colliders take part in
/// physics when the world has a physics system.
sky::Object& buildAirport(sky::World& world);

}  // namespace content
