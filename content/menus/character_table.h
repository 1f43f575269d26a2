#pragma once
// The pilots a player can be: one row per character, in the menu's order. Character 0 is owned
// from the first start; the others are bought with coins.
#include <array>

#include <glm/glm.hpp>

namespace content {

/// What a pilot wears on the head.
enum class Headwear { Ponytail, LeatherHelmet, RangerHat };
/// What a pilot wears over the suit's top.
enum class Outfit { UniformJacket, BomberJacket, FieldVest };

/// A pilot's build: every figure stands on the same 0.9 m hips (the car's seat and the arm
/// solvers are measured from them), the rest differs.
struct CharacterBuild {
    float chestWidth;   // across the shoulders of the trunk
    float chestDepth;
    float waistWidth;   // at the belt
    float shoulderX;    // each shoulder joint from the middle
    float limb;         // thickness of arms and legs, 1 = the plain figure's
    glm::vec3 head;     // the head's radii
};

struct CharacterRow {
    const char* name;
    glm::vec4 suit;   // flight suit colour (legs, sleeves, the menu's swatch)
    glm::vec4 hair;
    glm::vec4 skin;
    glm::vec4 outfitColor;  // jacket or vest
    glm::vec4 trim;         // braid, scarf or pockets
    Headwear headwear;
    Outfit outfit;
    CharacterBuild build;
    int price;  // coins (charPrices)
};

inline constexpr std::array<CharacterRow, 3> kCharacters{{
    {"Captain Ava", {0.20f, 0.30f, 0.60f, 1.0f}, {0.30f, 0.17f, 0.08f, 1.0f}, {0.96f, 0.80f, 0.66f, 1.0f},
     {0.10f, 0.14f, 0.32f, 1.0f}, {0.93f, 0.76f, 0.22f, 1.0f}, Headwear::Ponytail, Outfit::UniformJacket,
     {0.40f, 0.23f, 0.34f, 0.26f, 0.88f, {0.12f, 0.145f, 0.13f}}, 0},
    {"Ace Marco", {0.60f, 0.20f, 0.20f, 1.0f}, {0.08f, 0.06f, 0.05f, 1.0f}, {0.84f, 0.62f, 0.46f, 1.0f},
     {0.40f, 0.24f, 0.12f, 1.0f}, {0.95f, 0.95f, 0.92f, 1.0f}, Headwear::LeatherHelmet, Outfit::BomberJacket,
     {0.56f, 0.30f, 0.48f, 0.34f, 1.18f, {0.14f, 0.155f, 0.15f}}, 5000},
    {"Ranger Kim", {0.25f, 0.45f, 0.25f, 1.0f}, {0.90f, 0.76f, 0.40f, 1.0f}, {0.98f, 0.84f, 0.70f, 1.0f},
     {0.70f, 0.62f, 0.42f, 1.0f}, {0.52f, 0.45f, 0.28f, 1.0f}, Headwear::RangerHat, Outfit::FieldVest,
     {0.48f, 0.30f, 0.46f, 0.30f, 1.05f, {0.135f, 0.14f, 0.14f}}, 12000},
}};

inline constexpr int kCharacterCount = static_cast<int>(kCharacters.size());

}  // namespace content
