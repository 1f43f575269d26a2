#pragma once
// What a pilot flying a story mission may ask the game: where the mission leads now and what
// stands in the way. The built-in pilot reads this, never a level's index, an object's name or
// the HUD; it answers from the level's rules and the scene's own references.
#include <vector>

#include "engine/core/object.h"

class GameManager;

namespace mission {

/// What the guide line points at: the next ring, the escort, the landing or the water zone; null
/// when it points nowhere.
sky::Object* objective(const GameManager& gm);
/// The landing zone of the level being flown (the dry one, whatever the guide line says), or null.
sky::Object* landingZone(const GameManager& gm);
/// The gate in the air that starts a zone's landing shot; null when `zone` is not a landing zone.
sky::Object* landingGate(const sky::Object* zone);
/// True once the zone has asked the approaching plane for a landing speed.
bool zoneCallsIn(const sky::Object* zone);
/// The escort jet of the level, while it is out; null otherwise.
sky::Object* escort(const GameManager& gm);
/// True when `o` is the escort jet (something to follow rather than to fly at).
bool isEscort(const sky::Object& o);
/// The next ring of the level's course, or null (none left, or no course).
sky::Object* nextRing(const GameManager& gm);
/// True while the level's runway is not yet cleared for the landing.
bool runwayBusy(const GameManager& gm);
/// True once the level's landing gear has failed (the landing is then on the water).
bool gearFailed(const GameManager& gm);
/// The start card's button that closes it, while the card shows; null otherwise.
sky::Object* startCardClose(const GameManager& gm);
/// The HUD's checklist switches, in the order a pilot works them (empty without a HUD).
std::vector<sky::Object*> checklistSwitches(const GameManager& gm);

}  // namespace mission
