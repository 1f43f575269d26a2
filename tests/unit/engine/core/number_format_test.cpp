#include "engine/core/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct Case {
    double value;
    const char* n0;
    const char* f0;
    const char* f1;
};

TEST(NumberFormat, DoubleTable) {
    const Case cases[] = {
        {0.0, "0", "0", "0.0"},
        {-0.0, "0", "0", "0.0"},
        {12500.0, "12,500", "12500", "12500.0"},
        {-1234.5, "-1,235", "-1235", "-1234.5"},
        {999.0, "999", "999", "999.0"},
        {1000.0, "1,000", "1000", "1000.0"},
        {999999.5, "1,000,000", "1000000", "999999.5"},
        // Halves round away from zero, both signs.
        {0.5, "1", "1", "0.5"},
        {-0.5, "-1", "-1", "-0.5"},
        {2.5, "3", "3", "2.5"},
        {-2.5, "-3", "-3", "-2.5"},
        {0.49, "0", "0", "0.5"},
        {-0.49, "0", "0", "-0.5"},
        {2.25, "2", "2", "2.3"},
        {-2.25, "-2", "-2", "-2.3"},
        {2.35, "2", "2", "2.4"},  // stored as 2.35000000000000008882
        {1.45, "1", "1", "1.5"},  // stored as 1.44999999999999995559
        {0.15, "0", "0", "0.2"},  // stored as 0.14999999999999999445
        {1.005 * 1000.0, "1,005", "1005", "1005.0"},
        // Small negatives that round to zero show no sign.
        {-0.04, "0", "0", "0.0"},
        {-0.4, "0", "0", "-0.4"},
        {-0.05, "0", "0", "-0.1"},
        // Just below a half stays down.
        {2.2499, "2", "2", "2.2"},
        {0.4999999, "0", "0", "0.5"},
        // Large values: around 2^31 and well beyond.
        {2147483647.0, "2,147,483,647", "2147483647", "2147483647.0"},
        {2147483648.0, "2,147,483,648", "2147483648", "2147483648.0"},
        {-2147483648.5, "-2,147,483,649", "-2147483649", "-2147483648.5"},
        {4294967296.0, "4,294,967,296", "4294967296", "4294967296.0"},
        {1e15, "1,000,000,000,000,000", "1000000000000000", "1000000000000000.0"},
        {9007199254740992.0, "9,007,199,254,740,992", "9007199254740992", "9007199254740992.0"},
        {1e20, "100,000,000,000,000,000,000", "100000000000000000000", "100000000000000000000.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(sky::formatN0(c.value), c.n0);
        EXPECT_EQ(sky::formatF0(c.value), c.f0);
        EXPECT_EQ(sky::formatF1(c.value), c.f1);
    }
}

TEST(NumberFormat, HalvesStoredSlightlyBelowStillRoundUp) {
    // What 2.25 becomes after a little arithmetic: one unit in the last place below it.
    const double justBelow = std::nextafter(2.25, 0.0);
    EXPECT_EQ(sky::formatF1(justBelow), "2.3");
    EXPECT_EQ(sky::formatF1(-justBelow), "-2.3");
    EXPECT_EQ(sky::formatF0(std::nextafter(12.5, 0.0)), "13");
    EXPECT_EQ(sky::formatN0(std::nextafter(1234.5, 0.0)), "1,235");
    // Game values are floats: a float a few units below the half is still the half on screen.
    const float floatBelow = std::nextafter(std::nextafter(2.25f, 0.0f), 0.0f);
    EXPECT_EQ(sky::formatF1(floatBelow), "2.3");
    EXPECT_EQ(sky::formatF1(2.35f), "2.4");  // stored as 2.34999990463
    EXPECT_EQ(sky::formatF1(0.15f), "0.2");
    EXPECT_EQ(sky::formatF0(-2.5f), "-3");
    // ...but the float tolerance is relative and must not move whole floats.
    EXPECT_EQ(sky::formatN0(16777216.0f), "16,777,216");
    EXPECT_EQ(sky::formatF0(8388607.5f), "8388608");
    EXPECT_EQ(sky::formatF1(1000000.4375f), "1000000.4");  // 1.25 float steps below the half
}

TEST(NumberFormat, Integers) {
    EXPECT_EQ(sky::formatN0(12500), "12,500");
    EXPECT_EQ(sky::formatN0(-1234), "-1,234");
    EXPECT_EQ(sky::formatN0(0), "0");
    EXPECT_EQ(sky::formatF0(-7), "-7");
    EXPECT_EQ(sky::formatF1(3), "3.0");
    EXPECT_EQ(sky::formatF1(-3), "-3.0");
    // Every 64-bit value is exact, including ones a double cannot hold.
    EXPECT_EQ(sky::formatN0(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
    EXPECT_EQ(sky::formatN0(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615");
    EXPECT_EQ(sky::formatN0(9007199254740993LL), "9,007,199,254,740,993");
    EXPECT_EQ(sky::formatN0(std::numeric_limits<int>::min()), "-2,147,483,648");
}

TEST(NumberFormat, NonFiniteValuesAreNamed) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(sky::formatN0(std::nan("")), "NaN");
    EXPECT_EQ(sky::formatF0(inf), "Infinity");
    EXPECT_EQ(sky::formatF1(-inf), "-Infinity");
    EXPECT_EQ(sky::formatF1(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

}  // namespace

// A label rewritten only when its shown digits change must agree with formatF0 at every edge.
TEST(NumberFormat, ShownWholeIsWhatFormatF0Shows) {
    const float values[] = {0.0f, 27.4f, 27.5f, std::nextafter(std::nextafter(27.5f, 0.0f), 0.0f), 28.0f, -2.5f,
                            1234.49f, 8388607.5f, 16777216.0f};
    for (float v : values) {
        std::string shown = sky::formatF0(v);
        if (shown.front() == '-') shown.erase(0, 1);
        EXPECT_EQ(std::to_string(sky::shownWholeF0(v)), shown) << v;
    }
    EXPECT_EQ(sky::shownWholeF0(std::nanf("")), ~0ULL);
    EXPECT_EQ(sky::shownWholeF0(INFINITY), ~0ULL);
}
