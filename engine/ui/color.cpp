/*
 * Converts between colour text and Color, whose channels run from 0 to 1. Text starting with '#'
 * is read as hex digits and anything else is looked up as a name; unrecognised text gives nullopt.
 */
#include "engine/ui/color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace sky {
namespace {

// `rgb` is packed as 0xRRGGBB with no alpha; a named colour comes out opaque.
struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// The web names text authors reach for; values as in CSS.
constexpr std::array kNamed{
    NamedColor{"aqua", 0x00FFFF},      NamedColor{"black", 0x000000},   NamedColor{"blue", 0x0000FF},
    NamedColor{"brown", 0xA52A2A},     NamedColor{"cyan", 0x00FFFF},    NamedColor{"darkblue", 0x00008B},
    NamedColor{"darkgreen", 0x006400}, NamedColor{"darkred", 0x8B0000}, NamedColor{"fuchsia", 0xFF00FF},
    NamedColor{"gold", 0xFFD700},      NamedColor{"gray", 0x808080},    NamedColor{"green", 0x008000},
    NamedColor{"grey", 0x808080},      NamedColor{"lightblue", 0xADD8E6}, NamedColor{"lightgreen", 0x90EE90},
    NamedColor{"lime", 0x00FF00},      NamedColor{"magenta", 0xFF00FF}, NamedColor{"maroon", 0x800000},
    NamedColor{"navy", 0x000080},      NamedColor{"olive", 0x808000},   NamedColor{"orange", 0xFFA500},
    NamedColor{"pink", 0xFFC0CB},      NamedColor{"purple", 0x800080},  NamedColor{"red", 0xFF0000},
    NamedColor{"silver", 0xC0C0C0},    NamedColor{"skyblue", 0x87CEEB}, NamedColor{"teal", 0x008080},
    NamedColor{"white", 0xFFFFFF},     NamedColor{"yellow", 0xFFFF00},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> parseHex(std::string_view h) {
    // Every digit is checked first, so the lambdas below never compute with hexDigit's -1.
    for (char c : h)
        if (hexDigit(c) < 0) return std::nullopt;
    // Dividing by 15 equals doubling the digit: 8 gives 8/15, the same as 0x88/255.
    auto nibble = [&](std::size_t i) { return hexDigit(h[i]) / 15.0f; };
    auto byte = [&](std::size_t i) { return (hexDigit(h[i]) * 16 + hexDigit(h[i + 1])) / 255.0f; };
    switch (h.size()) {
        case 3: return Color(nibble(0), nibble(1), nibble(2), 1.0f);
        case 4: return Color(nibble(0), nibble(1), nibble(2), nibble(3));
        case 6: return Color(byte(0), byte(2), byte(4), 1.0f);
        case 8: return Color(byte(0), byte(2), byte(4), byte(6));
        // A lone '#' ends here too, since an empty string passes the digit loop.
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') return parseHex(text.substr(1));
    std::string lower(text);
    // Taken as unsigned char because std::tolower is undefined for negative values, which bytes of
    // non-ASCII text can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& n : kNamed)
        if (n.name == lower)
            return Color(((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f, (n.rgb & 0xFF) / 255.0f, 1.0f);
    return std::nullopt;
}

std::string colorHex(Color c) {
    // The clamp keeps each channel to two digits: 1.2 would otherwise become 306, or 132 in hex.
    // Rounding is to nearest, so 0.5 gives 127.5, then 128, printed as 80.
    auto b = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", b(c.r), b(c.g), b(c.b), b(c.a));
}

}  // namespace sky
