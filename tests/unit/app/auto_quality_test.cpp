// Auto graphics quality: High holds unless a judged window of frames is mostly slow, and once
// given up it stays given up for the run.
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/auto_quality.h"

using sky::GraphicsQuality;

namespace {

struct Case {
    const char* name;
    std::vector<std::pair<int, float>> frames;  // runs of (count, seconds)
    GraphicsQuality expected;
    bool startLow = false;  // a software rasteriser
};

}  // namespace

TEST(AutoQuality, DropsToLowOnlyWhenAWindowIsSlow) {
    const float fast = 1.0f / 60.0f, slow = 1.0f / 35.0f;
    const Case cases[] = {
        {"steady 60 fps", {{600, fast}}, GraphicsQuality::High},
        {"steady 35 fps", {{600, slow}}, GraphicsQuality::Low},
        {"a slow warm-up, then fast", {{90, 0.5f}, {400, fast}}, GraphicsQuality::High},
        {"a hitch of a few frames", {{200, fast}, {10, 0.2f}, {400, fast}}, GraphicsQuality::High},
        {"slow for a while, then fast again", {{90, fast}, {120, slow}, {600, fast}}, GraphicsQuality::Low},
        {"started low: fast frames never bring High back", {{600, fast}}, GraphicsQuality::Low, true},
    };
    for (const Case& c : cases) {
        app::AutoQuality q;
        if (c.startLow) q.startLow();
        GraphicsQuality last = q.level();
        for (const auto& [count, seconds] : c.frames)
            for (int i = 0; i < count; ++i) last = q.addFrame(seconds);
        EXPECT_EQ(last, c.expected) << c.name;
    }
}
