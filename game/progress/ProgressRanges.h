#pragma once
// The range each progress value is saved in. What a completion computes (a reward, the next
// level, best stars) is clamped to its range before it is saved, so a script-set level index or
// a huge distance can never store a balance of -9000 or a level 2147483647.
#include <climits>
#include <string_view>

namespace sky {
class PreferenceStore;
}

namespace ProgressRanges {

inline constexpr int kMaxCoins = INT_MAX;   // "TotalCoins": 0 to this
inline constexpr int kMaxOnGoingLevel = 9;  // "OnGoingLevel": 0 to this (the last story level)
inline constexpr int kMaxSmallLevels = 10;  // "SmallLevels": 0 to this (one past the last quick level)
inline constexpr int kMaxStars = 3;         // a story level's best stars: 0 to this

/// `earned` clamped to 0..kMaxCoins (NaN: 0).
int coinsEarned(double earned);

/// Adds `earned` coins (clamped by coinsEarned) to "TotalCoins", the balance kept in 0..kMaxCoins.
/// Nothing is earned, nothing is written: a stored balance the player did not change stays.
void creditCoins(sky::PreferenceStore& prefs, double earned);

/// Raises the int at `key` to `value` clamped to 0..`max`; a stored value at or above that, or a
/// negative `value`, leaves it as it is (progress never goes back, and is never rewritten when
/// it does not move).
void raiseTo(sky::PreferenceStore& prefs, std::string_view key, long long value, int max);

}  // namespace ProgressRanges
