/*
 * Bakes a tiling image of value noise on the CPU. Each octave fills a square lattice with hashed
 * values once, then blends the four lattice points around a sample, wrapping past the edge. The
 * bake samples four octaves at each texel and packs two weighted sums into bytes. The seeds are
 * fixed, so each bake gives the same image.
 */
#include "app/desktop/noise_texture.h"
#include "engine/core/saturate.h"

#include <cmath>

namespace app {

namespace {

// One octave: `cells` lattice points across the image, wrapped, with a fixed random value at each.
class Octave {
public:
    Octave(int cells, std::uint32_t seed) : cells_(cells), values_(std::size_t(cells) * cells) {
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x) values_[std::size_t(y) * cells + x] = hash(std::uint32_t(x), std::uint32_t(y), seed);
    }

    // Smoothly interpolated at (u, v) in [0, 1) of the image.
    float at(float u, float v) const {
        const float px = u * float(cells_), py = v * float(cells_);
        // The floor picks the cell and the remainder is the position inside it: with 32 cells, u =
        // 0.75 gives px = 24, so ix = 24 and fx = 0.
        const int ix = sky::saturateCast<int>(std::floor(px)), iy = sky::saturateCast<int>(std::floor(py));
        const float fx = px - float(ix), fy = py - float(iy);
        // The smoothstep weight has zero slope at 0 and 1, so no creases show along cell borders.
        const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
        const auto l = [&](int x, int y) { return values_[std::size_t(wrap(y)) * cells_ + wrap(x)]; };
        const float a = l(ix, iy) + (l(ix + 1, iy) - l(ix, iy)) * sx;
        const float b = l(ix, iy + 1) + (l(ix + 1, iy + 1) - l(ix, iy + 1)) * sx;
        return a + (b - a) * sy;
    }

private:
    // Adding cells_ keeps negative indices in range: with 32 cells, 32 becomes 0 and -1 becomes
    // 31.
    int wrap(int i) const { return ((i % cells_) + cells_) % cells_; }

    static float hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
        std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        // 24 bits fit a float exactly, so the result stays below 1.
        return float(h & 0xffffffu) / float(0x1000000);
    }

    int cells_;
    std::vector<float> values_;
};

std::uint8_t byte(float v) { return std::uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); }

}  // namespace

std::vector<std::uint8_t> bakeNoise() {
    const Octave o1(kNoiseCells, 1), o2(kNoiseCells * 2, 2), o4(kNoiseCells * 4, 3), o8(kNoiseCells * 8, 4);
    std::vector<std::uint8_t> px(std::size_t(kNoiseSize) * kNoiseSize * 4);
    for (int y = 0; y < kNoiseSize; ++y)
        for (int x = 0; x < kNoiseSize; ++x) {
            // Texel centres, so the image's own filtering reproduces the lattice's.
            const float u = (float(x) + 0.5f) / kNoiseSize, v = (float(y) + 0.5f) / kNoiseSize;
            const float n1 = o1.at(u, v), n2 = o2.at(u, v), n4 = o4.at(u, v), n8 = o8.at(u, v);
            std::uint8_t* p = &px[(std::size_t(y) * kNoiseSize + x) * 4];
            p[0] = byte(0.5f * n1 + 0.25f * n2 + 0.125f * n4 + 0.125f * n8);
            // Both sets of weights sum to 1, here about 4/7, 2/7 and 1/7, so the sums use the full
            // byte range without clipping.
            p[1] = byte(0.5714f * n1 + 0.2857f * n2 + 0.1429f * n4);
            p[2] = 0;
            p[3] = 255;
        }
    return px;
}

}  // namespace app
