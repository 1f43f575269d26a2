/*
 * Hands the cleared look's reference to the describer, nothing more.
 */
#include "game/objectives/RunwayZone.h"

void RunwayZone::describe(sky::Describer& d) { SKY_REF(d, clearedLook); }
