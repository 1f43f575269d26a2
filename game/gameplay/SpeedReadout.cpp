#include "game/gameplay/SpeedReadout.h"

#include "engine/core/number_format.h"

namespace gameplay {

std::string hudSpeedText(float unitsPerSecond) { return sky::formatF0(shownSpeed(unitsPerSecond)) + " KM/H"; }

std::string resultRowSpeedText(int wholeUnitsPerSecond) {
    return std::to_string(wholeUnitsPerSecond * static_cast<int>(kSpeedReadoutFactor)) + " knts";
}

}  // namespace gameplay
