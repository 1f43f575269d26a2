#pragma once
// The pilots a player can be: one row per character, in the menu's order. Character 0 is owned
// from the first start; the others are bought with coins.
#include <array>

#include <glm/glm.hpp>

namespace content {

struct CharacterRow {
    const char* name;
    glm::vec4 suit;  // flight suit colour
    glm::vec4 hair;
    int price;       // coins (charPrices)
};

inline constexpr std::array<CharacterRow, 3> kCharacters{{
    {"Captain Ava", {0.20f, 0.30f, 0.60f, 1.0f}, {0.25f, 0.15f, 0.08f, 1.0f}, 0},
    {"Ace Marco", {0.60f, 0.20f, 0.20f, 1.0f}, {0.08f, 0.06f, 0.05f, 1.0f}, 5000},
    {"Ranger Kim", {0.25f, 0.45f, 0.25f, 1.0f}, {0.85f, 0.7f, 0.35f, 1.0f}, 12000},
}};

inline constexpr int kCharacterCount = static_cast<int>(kCharacters.size());

}  // namespace content
