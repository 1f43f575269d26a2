#pragma once
// The speed the game shows: a plane's speed (units/s) times one factor, with the label of where
// it shows: " KM/H" on the HUD's readout (and in what the built-in pilot reports), " knts" in the
// quick levels' result row.
#include <string>

namespace gameplay {

inline constexpr float kSpeedReadoutFactor = 8.0f;

/// A speed in units/s as the game shows it (unrounded).
inline float shownSpeed(float unitsPerSecond) { return unitsPerSecond * kSpeedReadoutFactor; }
/// The HUD's readout: "123 KM/H", rounded to whole.
std::string hudSpeedText(float unitsPerSecond);
/// The quick result row's: the whole units/s the reward counts, shown as "120 knts".
std::string resultRowSpeedText(int wholeUnitsPerSecond);

}  // namespace gameplay
