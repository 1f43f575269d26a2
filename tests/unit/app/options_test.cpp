// The window flags of the command line: a size WIDTHxHEIGHT within bounds and the ES context.
#include <gtest/gtest.h>

#include "app/options.h"

TEST(Options, WindowSizeAndGles) {
    std::string error;
    auto o = app::parseOptions({"--window", "960x720", "--gles"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 960);
    EXPECT_EQ(o->windowHeight, 720);
    EXPECT_TRUE(o->gles);
    const auto plain = app::parseOptions({}, error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->windowWidth, 1280);
    EXPECT_FALSE(plain->gles);
    for (const char* bad : {"960", "960x", "x720", "100x100", "960x720x1", "99999x720", "-960x720", "960X720"}) {
        error.clear();
        EXPECT_FALSE(app::parseOptions({"--window", bad}, error)) << bad;
        EXPECT_NE(error.find("--window needs WIDTHxHEIGHT"), std::string::npos) << bad << ": " << error;
    }
    EXPECT_FALSE(app::parseOptions({"--window"}, error));
}
