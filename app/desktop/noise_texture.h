#pragma once
// The value noise the surface and sky shaders read, baked once into a tiling RGBA8 image: computing
// it for every pixel was most of a software rasteriser's frame, a filtered texture read is not.

#include <cstdint>
#include <vector>

namespace app {

/// Lattice cells of the first octave across one repeat of the image (the shaders scale by its inverse).
inline constexpr int kNoiseCells = 32;
/// Texels along each side of the image.
inline constexpr int kNoiseSize = 512;

/// kNoiseSize² texels, rows of RGBA: R four octaves of value noise, G three (each octave twice the
/// frequency of the one before, halved in weight, as the shaders summed them), B and A unused.
/// Every channel wraps at the image's edges.
std::vector<std::uint8_t> bakeNoise();

}  // namespace app
