/*
 * Decides which strings count as progress keys and builds the numbered ones. A key passes if it is
 * in the fixed table or is a known prefix followed by a plain decimal index.
 */
#include "game/progress/ProgressKeys.h"

#include <array>

namespace ProgressKeys {
namespace {
// isProgressKey knows a fixed key only through this table, so a new constant in the header needs
// an entry here too.
constexpr std::array kFixed{
    KeyInfo{TotalCoins, KeyType::Int},   KeyInfo{Sound, KeyType::Int},
    KeyInfo{OnGoingLevel, KeyType::Int}, KeyInfo{FromSplash, KeyType::Int},
    KeyInfo{SmallLevels, KeyType::Int},  KeyInfo{StarsCollected, KeyType::Int},
    KeyInfo{Cloudy, KeyType::Int},       KeyInfo{Night, KeyType::Int},
    KeyInfo{PlayerName, KeyType::String}, KeyInfo{PlayerAge, KeyType::String},
};

bool isIndex(std::string_view digits) {
    // One spelling per index: "Jet0" and "Jet12" pass, while "Jet" and "Jet012" do not.
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

std::string Jet(int index) { return std::string(JetPrefix) + std::to_string(index); }
std::string Char(int index) { return std::string(CharPrefix) + std::to_string(index); }

std::span<const KeyInfo> fixedKeys() { return kFixed; }

bool isBuiltKey(std::string_view key) {
    // The second substr runs only after the prefix matched, so its start is never past the end of
    // a short key.
    for (std::string_view prefix : {JetPrefix, CharPrefix})
        if (key.substr(0, prefix.size()) == prefix && isIndex(key.substr(prefix.size()))) return true;
    return false;
}

bool isProgressKey(std::string_view key) {
    for (const auto& k : kFixed)
        if (k.name == key) return true;
    return isBuiltKey(key);
}

}  // namespace ProgressKeys
