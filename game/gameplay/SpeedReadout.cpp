/*
 * Turns speeds into display text: 15 units/s gives "120 KM/H" on the HUD and "120 knts" in the
 * result row.
 */
#include "game/gameplay/SpeedReadout.h"

#include "engine/core/number_format.h"
#include "engine/core/saturate.h"

namespace gameplay {

std::string hudSpeedText(float unitsPerSecond) { return sky::formatF0(shownSpeed(unitsPerSecond)) + " KM/H"; }

std::string resultRowSpeedText(int wholeUnitsPerSecond) {
    return std::to_string(wholeUnitsPerSecond * sky::saturateCast<int>(kSpeedReadoutFactor)) + " knts";
}

}  // namespace gameplay
