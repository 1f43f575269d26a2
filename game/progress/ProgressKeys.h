#pragma once
// Every preference key the game reads or writes, in one place, so no other file spells a key.
#include <span>
#include <string>
#include <string_view>

namespace ProgressKeys {

inline constexpr std::string_view TotalCoins = "TotalCoins";        // int: coin balance
inline constexpr std::string_view Sound = "Sound";                  // int: 0 sound on, 1 off
inline constexpr std::string_view OnGoingLevel = "OnGoingLevel";    // int: next story level index
inline constexpr std::string_view FromSplash = "FromSplash";        // int: 1 = just came from the splash
inline constexpr std::string_view SmallLevels = "SmallLevels";      // int: highest unlocked quick level
inline constexpr std::string_view StarsCollected = "StarsCollected";// int: environment stars collected
inline constexpr std::string_view Cloudy = "Cloudy";                // int: 1 = cloudy weather unlocked
inline constexpr std::string_view Night = "Night";                  // int: 1 = night weather unlocked
inline constexpr std::string_view PlayerName = "PlayerName";        // string: profile name
inline constexpr std::string_view PlayerAge = "PlayerAge";          // string: profile age
inline constexpr std::string_view JetPrefix = "Jet";                // string per plane: "Jet" + index
inline constexpr std::string_view CharPrefix = "Char";              // string per character: "Char" + index

/// The only value that marks a plane or character as owned; anything else counts as locked.
inline constexpr std::string_view Unlocked = "Unlocked";

/// "Jet" + plane index in decimal ("Jet0", "Jet12").
std::string Jet(int index);
/// "Char" + character index in decimal ("Char0").
std::string Char(int index);

enum class KeyType { Int, String };

struct KeyInfo {
    std::string_view name;
    KeyType type;
};

/// The fixed keys with their types (the built "Jet"/"Char" keys are strings).
std::span<const KeyInfo> fixedKeys();

/// True for "Jet<digits>" and "Char<digits>" (no sign, no leading zero except "0" itself).
bool isBuiltKey(std::string_view key);

/// True for any key of the game's progress: a fixed key or a built one.
bool isProgressKey(std::string_view key);

}  // namespace ProgressKeys
