#pragma once
// The play-testing shortcut into a free flight: plane N ready on the runway with its HUD, as
// choosing it at a parked plane would leave it.
#include <string>

#include "engine/core/world.h"

namespace content {

/// Number of flyable planes (indices 0 to count - 1).
int freeFlightPlaneCount();
/// The name of flyable plane `plane` ("" for none).
std::string planeName(int plane);
/// True when `plane` names a flyable plane.
bool freeFlightPlaneExists(int plane);

/// Leaves the menu of the live game scene for story mode (MenuPlay) and puts plane `plane` on
/// the runway start; false with the reason in `why` when the scene has no such plane or no
/// GameManager.
bool startFreeFlight(sky::World& world, int plane, std::string& why);

}  // namespace content
