#pragma once
// Colours of UI graphics: RGBA, each channel 0..1, straight (not premultiplied) alpha.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

/// An RGBA colour, channels in [0, 1].
using Color = glm::vec4;

/// Parses a colour name ("orange", "red", ... case-insensitive) or "#RGB", "#RGBA", "#RRGGBB",
/// "#RRGGBBAA"; nullopt for anything else.
std::optional<Color> parseColor(std::string_view text);

/// The colour as "#RRGGBBAA" (channels rounded to bytes).
std::string colorHex(Color c);

}  // namespace sky
