/*
 * Hands every course part reference to the describer, and holds no course logic itself.
 */
#include "game/gameplay/CourseParts.h"

void CourseParts::describe(sky::Describer& d) {
    SKY_REF(d, jetPos);
    SKY_REF(d, rings);
    SKY_REF(d, finish);
    SKY_REF(d, racerStarts);
    SKY_REF(d, racerPaths);
    SKY_FIELD(d, landingPath);
    SKY_FIELD(d, cutScene);
}
