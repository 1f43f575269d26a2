// GameManager: the fields the level objectives share.
#include "engine/ui/text.h"
#include "game/gameplay/GameManager.h"

// Registers the fields that the level objectives share, among them the checkpoints, the jets, the
// car with its waypoints and the player's sitting and standing positions; describe() calls it with
// the other parts.
void GameManager::describeObjectives(sky::Describer& d) {
    SKY_REF(d, planeNameText);
    d.field("level4CheckPoints", level4CheckPoints);
    d.field("level8CheckPoints", level8CheckPoints);
    d.field("level3F16Jet", level3F16Jet);
    d.field("level7F16Jet", level7F16Jet);
    SKY_REF(d, levelEndPos);
    SKY_REF(d, StarsInEnv);
    d.field("ActiveCar", ActiveCar);
    d.field("ActiveCarWayPoints", ActiveCarWayPoints);
    d.field("playerSitPosition", playerSitPosition);
    d.field("playerStandPosition", playerStandPosition);
    d.field("nearestPlane", nearestPlane);
    d.field("dummyObj", dummyObj);
}
