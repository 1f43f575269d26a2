/*
 * Registers the object references of both components with the describer, and switches a display
 * model from its parked look to its flying one, skipping references left unset.
 */
#include "game/aircraft/PlaneParts.h"

void PlaneParts::describe(sky::Describer& d) {
    SKY_REF(d, model);
    SKY_REF(d, colliders);
    SKY_REF(d, lights);
    SKY_REF(d, holder);
}

void PlaneModelParts::showFlying() {
    for (const auto& prop : parkedProps)
        if (prop) prop->setActive(false);
    if (flying) flying->setActive(true);
    if (parked) parked->setActive(false);
}

void PlaneModelParts::describe(sky::Describer& d) {
    SKY_REF(d, model);
    SKY_REF(d, flying);
    SKY_REF(d, parked);
    SKY_REF(d, parkedProps);
}
