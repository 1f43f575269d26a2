// The baked noise tiles the ground: its edges must meet without a seam, and it must keep the
// spread of values the surface patterns were tuned on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/desktop/noise_texture.h"

namespace {

int texel(const std::vector<std::uint8_t>& px, int x, int y, int channel) {
    return px[(std::size_t(y) * app::kNoiseSize + std::size_t(x)) * 4 + std::size_t(channel)];
}

TEST(NoiseTexture, WrapsWithoutASeamAndSpansItsRange) {
    const std::vector<std::uint8_t> px = app::bakeNoise();
    ASSERT_EQ(px.size(), std::size_t(app::kNoiseSize) * app::kNoiseSize * 4);
    const int last = app::kNoiseSize - 1;
    for (int channel : {0, 1}) {
        // The step across the wrap is no larger than the largest step between neighbours inside.
        int inside = 0, across = 0, lo = 255, hi = 0;
        for (int i = 0; i < app::kNoiseSize; ++i) {
            for (int j = 0; j + 1 < app::kNoiseSize; ++j) {
                inside = std::max(inside, std::abs(texel(px, j, i, channel) - texel(px, j + 1, i, channel)));
                inside = std::max(inside, std::abs(texel(px, i, j, channel) - texel(px, i, j + 1, channel)));
                lo = std::min(lo, texel(px, j, i, channel));
                hi = std::max(hi, texel(px, j, i, channel));
            }
            across = std::max(across, std::abs(texel(px, last, i, channel) - texel(px, 0, i, channel)));
            across = std::max(across, std::abs(texel(px, i, last, channel) - texel(px, i, 0, channel)));
        }
        EXPECT_LE(across, inside) << "channel " << channel;
        EXPECT_LT(lo, 80) << "channel " << channel;
        EXPECT_GT(hi, 175) << "channel " << channel;
    }
}

}  // namespace
