/*
 * Holds the data behind the profile's pictures as compile-time tables, together with the functions
 * that turn a table index into a sprite name. A row picks a shape through its enum and supplies
 * the colours; the painters switch on the enum to draw it. Registration and lookup must both use
 * the name functions, so that they agree. Avatars and logos are named by position, flags by
 * country code, so reordering the first two tables changes which picture a number means.
 */
#pragma once
// The profile's pictures, one row each: the avatars, the countries with their flags, the
// airlines with their logos. Everything is painted from shapes (profile_sprites.cpp).
#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace content {

// paintAvatar switches on this. A new style without a case there would be painted like Bald, with
// no hair on top.
enum class Hair { Short, Long, Cap, Bun, Bald, Curly };

// Colours are RGBA from 0 to 1 and are multiplied by the tint when painted.
struct AvatarRow {
    // The order matters, since rows are filled by position: swapping two colours in a row still
    // compiles. With Hair::Cap, `hair` colours the cap.
    glm::vec4 background, skin, hair, shirt;
    Hair style;
};

// The size is written out, so an extra row fails to compile, but a missing one is silently filled
// with zeros: fully transparent colours and Hair::Short. Change the count along with the rows, and
// add at the end to keep existing numbers.
inline constexpr std::array<AvatarRow, 10> kAvatars{{
    {{0.20f, 0.45f, 0.80f, 1}, {0.96f, 0.80f, 0.66f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.95f, 0.95f, 0.97f, 1}, Hair::Short},
    {{0.85f, 0.35f, 0.40f, 1}, {0.87f, 0.67f, 0.50f, 1}, {0.12f, 0.08f, 0.06f, 1}, {0.20f, 0.25f, 0.45f, 1}, Hair::Long},
    {{0.25f, 0.65f, 0.45f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.10f, 0.12f, 0.25f, 1}, {0.95f, 0.95f, 0.97f, 1}, Hair::Cap},
    {{0.95f, 0.70f, 0.20f, 1}, {0.98f, 0.86f, 0.74f, 1}, {0.85f, 0.55f, 0.20f, 1}, {0.30f, 0.55f, 0.85f, 1}, Hair::Bun},
    {{0.45f, 0.35f, 0.75f, 1}, {0.40f, 0.27f, 0.18f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.90f, 0.45f, 0.20f, 1}, Hair::Bald},
    {{0.15f, 0.60f, 0.70f, 1}, {0.76f, 0.57f, 0.42f, 1}, {0.08f, 0.06f, 0.05f, 1}, {0.85f, 0.20f, 0.25f, 1}, Hair::Curly},
    {{0.60f, 0.62f, 0.66f, 1}, {0.96f, 0.82f, 0.70f, 1}, {0.90f, 0.88f, 0.85f, 1}, {0.15f, 0.20f, 0.35f, 1}, Hair::Short},
    {{0.90f, 0.50f, 0.65f, 1}, {0.62f, 0.44f, 0.30f, 1}, {0.25f, 0.12f, 0.08f, 1}, {0.95f, 0.85f, 0.30f, 1}, Hair::Long},
    {{0.30f, 0.30f, 0.40f, 1}, {0.92f, 0.74f, 0.58f, 1}, {0.95f, 0.95f, 0.97f, 1}, {0.10f, 0.12f, 0.25f, 1}, Hair::Cap},
    {{0.55f, 0.75f, 0.30f, 1}, {0.47f, 0.32f, 0.22f, 1}, {0.15f, 0.10f, 0.08f, 1}, {0.95f, 0.95f, 0.97f, 1}, Hair::Curly},
}};

// paintFlag needs a case for each value; without one, only the flag's outline would appear.
enum class FlagPattern { VerticalThree, HorizontalThree, HorizontalTwo, NordicCross, Disc, Plus };

struct CountryRow {
    // The code becomes part of the sprite name, so it must be unique in the table. Both views
    // point at string literals, which live as long as the program, so rows can be copied freely.
    std::string_view code, name;
    FlagPattern pattern;
    /// Stripe colours in order (left to right, top to bottom); a cross or disc is colour 1 on
    /// colour 0, with colour 2 inside a cross when it differs.
    std::array<glm::vec4, 3> colors;
};

namespace flag {
// Shared by the flags, so changing one recolours every flag using it: kSky appears in Estonia,
// Ukraine and Sweden.
inline constexpr glm::vec4 kWhite{1, 1, 1, 1}, kRed{0.82f, 0.10f, 0.15f, 1}, kBlue{0.0f, 0.22f, 0.58f, 1},
    kGreen{0.0f, 0.55f, 0.30f, 1}, kYellow{1.0f, 0.80f, 0.0f, 1}, kBlack{0.05f, 0.05f, 0.05f, 1},
    kOrange{1.0f, 0.53f, 0.15f, 1}, kSky{0.0f, 0.45f, 0.78f, 1};
}

// Three colours are given even where the pattern reads two; HorizontalTwo, Disc and Plus ignore
// the last. For NordicCross it counts: Norway's blue differs from its white and adds an inner
// cross, while Sweden repeats yellow and gets none.
inline constexpr std::array<CountryRow, 20> kCountries{{
    {"fr", "France", FlagPattern::VerticalThree, {flag::kBlue, flag::kWhite, flag::kRed}},
    {"it", "Italy", FlagPattern::VerticalThree, {flag::kGreen, flag::kWhite, flag::kRed}},
    {"ie", "Ireland", FlagPattern::VerticalThree, {flag::kGreen, flag::kWhite, flag::kOrange}},
    {"be", "Belgium", FlagPattern::VerticalThree, {flag::kBlack, flag::kYellow, flag::kRed}},
    {"ro", "Romania", FlagPattern::VerticalThree, {flag::kBlue, flag::kYellow, flag::kRed}},
    {"ng", "Nigeria", FlagPattern::VerticalThree, {flag::kGreen, flag::kWhite, flag::kGreen}},
    {"pe", "Peru", FlagPattern::VerticalThree, {flag::kRed, flag::kWhite, flag::kRed}},
    {"de", "Germany", FlagPattern::HorizontalThree, {flag::kBlack, flag::kRed, flag::kYellow}},
    {"nl", "Netherlands", FlagPattern::HorizontalThree, {flag::kRed, flag::kWhite, flag::kBlue}},
    {"at", "Austria", FlagPattern::HorizontalThree, {flag::kRed, flag::kWhite, flag::kRed}},
    {"hu", "Hungary", FlagPattern::HorizontalThree, {flag::kRed, flag::kWhite, flag::kGreen}},
    {"ee", "Estonia", FlagPattern::HorizontalThree, {flag::kSky, flag::kBlack, flag::kWhite}},
    {"pl", "Poland", FlagPattern::HorizontalTwo, {flag::kWhite, flag::kRed, flag::kRed}},
    {"ua", "Ukraine", FlagPattern::HorizontalTwo, {flag::kSky, flag::kYellow, flag::kYellow}},
    {"id", "Indonesia", FlagPattern::HorizontalTwo, {flag::kRed, flag::kWhite, flag::kWhite}},
    {"jp", "Japan", FlagPattern::Disc, {flag::kWhite, flag::kRed, flag::kRed}},
    {"se", "Sweden", FlagPattern::NordicCross, {flag::kSky, flag::kYellow, flag::kYellow}},
    {"dk", "Denmark", FlagPattern::NordicCross, {flag::kRed, flag::kWhite, flag::kWhite}},
    {"no", "Norway", FlagPattern::NordicCross, {flag::kRed, flag::kWhite, flag::kBlue}},
    {"ch", "Switzerland", FlagPattern::Plus, {flag::kRed, flag::kWhite, flag::kWhite}},
}};

// A value without a case in paintLogo would leave a plain coloured square.
enum class Emblem { Plane, Wings, Sun, Fin, Star, Stripes, Ring, Diamond };

struct AirlineRow {
    std::string_view name;
    // `field` fills the rounded square and `emblem` the shape on it, so the two need contrast to
    // be readable.
    glm::vec4 field, emblem;
    Emblem shape;
};

// Same rule as for the avatars: the position is the logo's number.
inline constexpr std::array<AirlineRow, 8> kAirlines{{
    {"Skyport Air", {0.10f, 0.35f, 0.75f, 1}, {1.0f, 1.0f, 1.0f, 1}, Emblem::Plane},
    {"Blue Heron", {0.90f, 0.95f, 1.0f, 1}, {0.10f, 0.30f, 0.65f, 1}, Emblem::Wings},
    {"Sunline", {0.95f, 0.45f, 0.10f, 1}, {1.0f, 0.90f, 0.30f, 1}, Emblem::Sun},
    {"Northwind", {0.08f, 0.12f, 0.25f, 1}, {0.45f, 0.85f, 0.95f, 1}, Emblem::Fin},
    {"Coral Wings", {0.95f, 0.45f, 0.50f, 1}, {1.0f, 1.0f, 1.0f, 1}, Emblem::Star},
    {"Red Kite", {0.80f, 0.12f, 0.15f, 1}, {1.0f, 1.0f, 1.0f, 1}, Emblem::Stripes},
    {"Aurora", {0.15f, 0.55f, 0.45f, 1}, {0.75f, 1.0f, 0.80f, 1}, Emblem::Ring},
    {"Jade Air", {0.95f, 0.92f, 0.85f, 1}, {0.0f, 0.55f, 0.40f, 1}, Emblem::Diamond},
}};

/// The sprite names the pictures are registered under.
inline std::string avatarSprite(std::size_t i) { return "avatar/" + std::to_string(i); }
// The index isn't checked and must be below kCountries.size(). Index 0 gives "flag/fr", and that
// name survives a reordering of the rows.
inline std::string flagSprite(std::size_t i) { return "flag/" + std::string(kCountries[i].code); }
// Uses only the number, so index 2 gives "logo/2" whatever airline stands in that row.
inline std::string logoSprite(std::size_t i) { return "logo/" + std::to_string(i); }

}  // namespace content
