#pragma once
// A software rasteriser for the 2D layer's shapes: fills, triangles, rounded rectangles and rings
// (text and textures are not drawn). It turns the game's own vector art into images without a GL
// context, for the application icon written at build time.
#include <cstdint>
#include <vector>

namespace sky {

class DrawList2D;

/// RGBA8 pixels (top row first, straight alpha) of `list` drawn over a transparent
/// `width` x `height` image, each pixel sampled `samples` x `samples` times for smooth edges.
/// An empty vector for a size outside 1..4096 or `samples` outside 1..8.
std::vector<std::uint8_t> rasterise(const DrawList2D& list, int width, int height, int samples = 4);

}  // namespace sky
