// The game's media: every stock sound is audible, within its length, bounded and the same each run;
// the loops join without a click; every game icon draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/audio/stock_sounds.h"
#include "content/hud/game_icons.h"
#include "engine/audio/sound_bank.h"
#include "engine/render/icons.h"

using namespace sky;

TEST(StockSounds, EveryOneIsAudibleBoundedAndRepeatable) {
    content::registerStockSounds();
    ASSERT_FALSE(stockSoundNames().empty());
    for (const std::string& name : stockSoundNames()) {
        const AudioClipPtr c = makeStockSound(name);
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(c->name, name);
        EXPECT_GT(c->length(), 0.02f) << name;
        EXPECT_LT(c->length(), name == "pause-music" ? 20.0f : 4.0f) << name;  // cues are short; the music loops
        float peak = 0.0f;
        double energy = 0.0;
        for (float x : c->samples()) {
            ASSERT_TRUE(std::isfinite(x)) << name;
            peak = std::max(peak, std::abs(x));
            energy += x * x;
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(std::sqrt(energy / c->frames()), 0.02) << name << " is nearly silent";
        EXPECT_EQ(synthesiseStockSound(name)->samples(), c->samples()) << name << " differs between runs";
        EXPECT_EQ(makeStockSound(name), c) << name << " is synthesised again instead of shared";
    }
}

TEST(StockSounds, LoopsJoinWithoutAClick) {
    for (const char* name : {"engine-loop", "wind", "rain", "typing", "pause-music"}) {
        const auto c = content::stockSound(name);
        const auto& s = c->samples();
        // The jump from the last sample back to the first is no bigger than the clip's usual steps.
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const float p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), p99 + 1e-4f) << name;
    }
}

TEST(GameIcons, EachDrawsOnceRegistered) {
    content::registerGameIcons();
    for (const char* name : {"plane", "engine", "gear", "brake", "lights", "ad", "coin"}) {
        DrawList2D d;
        EXPECT_TRUE(drawIcon(d, name, {0, 0, 64, 64}, {1, 1, 1, 1})) << name;
        EXPECT_GT(d.triangleCount(), 0u) << name;
    }
}
