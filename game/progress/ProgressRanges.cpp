/*
 * Clamps progress values before they reach the preference store and skips writes that would change
 * nothing.
 */
#include "game/progress/ProgressRanges.h"

#include <algorithm>

#include "engine/core/saturate.h"
#include "engine/storage/preference_store.h"
#include "game/progress/ProgressKeys.h"

namespace ProgressRanges {

int coinsEarned(double earned) { return std::max(sky::saturateCast<int>(earned), 0); }

void creditCoins(sky::PreferenceStore& prefs, double earned) {
    const int coins = coinsEarned(earned);
    if (coins == 0) return;
    // Summed in 64 bits: 2147483000 + 1000 would overflow an int, but here it clamps to kMaxCoins.
    const long long balance = static_cast<long long>(prefs.getInt(ProgressKeys::TotalCoins, 0)) + coins;
    prefs.setInt(ProgressKeys::TotalCoins, static_cast<int>(std::clamp<long long>(balance, 0, kMaxCoins)));
}

void raiseTo(sky::PreferenceStore& prefs, std::string_view key, long long value, int max) {
    if (value < 0) return;  // no progress at all (a level index below the table)
    // The inner max keeps the bounds ordered if max is negative. With max 9, value 12 becomes 9.
    const int clamped = static_cast<int>(std::clamp<long long>(value, 0, std::max(max, 0)));
    if (clamped > prefs.getInt(key, 0)) prefs.setInt(key, clamped);
}

}  // namespace ProgressRanges
