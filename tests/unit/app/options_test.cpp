// The command line: every bad argument is one line (exit 2 in main), good ones fill Options.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "app/options.h"
#include "support/scratch_dir.h"

using namespace app;

// Each row runs through parseOptions by itself and passes only if the result is empty and the
// error contains the row's text. Rows sit on both sides of a limit where there is one: levels 10
// and -1 fall just outside 0 to 9.
TEST(Options, BadArgumentsSayWhy) {
    struct Case {
        std::vector<std::string> args;
        // Matched as a substring, so a row may quote just the part of the message that matters,
        // and wording around it can change freely.
        const char* why;
    };
    const Case cases[] = {
        {{"--start", "story", "10"}, "--start story needs a level number from 0 to 9"},
        {{"--start", "quick", "-1"}, "--start quick needs a level number from 0 to 9"},
        {{"--start", "story"}, "needs a level number"},
        {{"--start", "story", "two"}, "needs a level number"},
        {{"--start", "campaign"}, "--start takes free-flight, story N or quick N"},
        {{"--pref", "NoEquals"}, "--pref needs KEY=VALUE, got 'NoEquals'"},
        {{"--pref", "=3"}, "--pref needs KEY=VALUE"},
        {{"--pref"}, "--pref needs a value"},
        {{"--pref", "TotalCoins=99999999999"}, "outside the range of a whole-number preference"},
        {{"--frame-time", "0.00000001"}, "--frame-time needs seconds from 0.0000001 to 0.1"},
        {{"--frame-time", "0"}, "--frame-time needs seconds"},
        {{"--frame-time", "1"}, "--frame-time needs seconds"},
        {{"--frame-time", "nan"}, "--frame-time needs seconds"},
        {{"--plane", "-1"}, "--plane needs a plane index"},
        {{"--weather", "storm"}, "--weather takes day, cloudy or night, got 'storm'"},
        {{"--weather"}, "--weather needs a value"},
        {{"--ads", "on"}, "--ads takes house or none, got 'on'"},
        {{"--seed", "-5"}, "--seed needs a whole number"},
        {{"--fly"}, "unknown argument '--fly'"},
        // Empty names and flags without their partner are refused, not ignored.
        {{"--data-dir", ""}, "--data-dir needs a folder name, got ''"},
        {{"--script", ""}, "--script needs a file name, or - for standard input"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--at", "5"}, "--at needs --screenshot FILE"},
        {{"--plane", "2"}, "--plane needs --start free-flight or --demo"},
        {{"--start", "story", "2", "--plane", "2"}, "--plane needs --start free-flight"},
        {{"--pref", "Big=" + std::string(120000, 'x')}, "a value holds at most 4096"},
        {{"--pref", std::string(300, 'k') + "=1"}, "a key holds at most 256"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so a message left by one row can't satisfy the next.
        std::string error;
        EXPECT_FALSE(parseOptions(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.why), std::string::npos) << c.args[0] << " gave " << error;
    }
}

TEST(Options, GoodArgumentsAreKept) {
    std::string error;
    // Three --pref pairs followed by --ads give four entries in prefs, in command-line order; the
    // index checks below rely on that order.
    auto o = parseOptions({"--start", "quick", "9", "--pref", "OnGoingLevel=3", "--pref", "PlayerName=Ada=1",
                           "--pref", "Empty=", "--frame-time", "0.1", "--weather", "night", "--ads", "house"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->start, "quick 9");
    // An index into day, cloudy, night counted from 0, so night is 2.
    EXPECT_EQ(o->weather, 2);
    ASSERT_EQ(o->prefs.size(), 4u);
    EXPECT_TRUE(o->prefs[0].isInt);
    EXPECT_EQ(o->prefs[0].value, 3);
    EXPECT_FALSE(o->prefs[1].isInt);
    EXPECT_EQ(o->prefs[1].key, "PlayerName");
    // Only the first '=' splits key from value: PlayerName=Ada=1 keeps "Ada=1" whole.
    EXPECT_EQ(o->prefs[1].text, "Ada=1");
    // An empty value is accepted and stays text; it does not turn into the number 0. Only an empty
    // key is refused.
    EXPECT_FALSE(o->prefs[2].isInt);
    EXPECT_EQ(o->prefs[2].text, "");
    // --ads is the tester's preference, written as --pref would.
    EXPECT_EQ(o->prefs[3].key, "HouseAds");
    EXPECT_TRUE(o->prefs[3].isInt);
    EXPECT_EQ(o->prefs[3].value, 1);
    EXPECT_TRUE(parseOptions({"--start", "story", "0"}, error));
    // --at comes before the --screenshot it depends on, so the partner check has to wait until all
    // arguments are read. The --plane lines below hold the same rule.
    EXPECT_TRUE(parseOptions({"--at", "5", "--screenshot", "x.png"}, error));
    EXPECT_TRUE(parseOptions({"--plane", "1", "--demo"}, error));
    EXPECT_TRUE(parseOptions({"--plane", "1", "--start", "free-flight"}, error));
}

TEST(Options, DataDirectoryMustBeAFolderThatCanExist) {
    skytest::ScratchDir dir;
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // checks that need it.
    std::ofstream(dir / "file") << "x";
    EXPECT_EQ(checkDataDir(dir.path(), true), "");
    // With true, missing folders are created, parents included; an empty string means success.
    EXPECT_EQ(checkDataDir(dir / "new" / "deeper", true), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new" / "deeper"));
    EXPECT_NE(checkDataDir(dir / "file", true).find("is not a directory"), std::string::npos);
    EXPECT_NE(checkDataDir(dir / "file", false).find("is not a directory"), std::string::npos);
    // A regular file stands where a parent folder is needed, so creation itself fails and the
    // message differs from the one for the file.
    EXPECT_NE(checkDataDir(dir / "file" / "sub", true).find("cannot create data directory"), std::string::npos);
    // A command that only reads leaves a missing folder alone.
    EXPECT_EQ(checkDataDir(dir / "missing", false), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// --help lists what the parser takes: each flag it names is known, and every flag the parser
// knows appears in it (a flag added without its line fails here).
TEST(Options, HelpNamesEveryFlag) {
    const std::string text = usage();
    // Kept by hand: a new flag has to be added here too. "progress" is a plain word the help must
    // also contain, so the scan below never picks it up.
    const std::vector<std::string> known = {"--headless", "--data-dir", "--seed",       "--script", "--frame-time",
                                            "--start",    "--plane",    "--pref",       "--screenshot", "--at",
                                            "--demo",     "--verbose",  "--window",     "--gles",     "--weather",  "--ads",  "--help",       "--version", "progress"};
    for (const auto& flag : known) EXPECT_NE(text.find(flag), std::string::npos) << flag;
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
        std::size_t end = at + 2;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
        const std::string flag = text.substr(at, end - at);
        std::string error;
        // The flag is passed without its value, so many calls fail anyway; only "unknown argument"
        // counts as a mismatch.
        parseOptions({flag}, error);
        EXPECT_EQ(error.find("unknown argument"), std::string::npos) << flag;
        // The loop adds 2 before searching again, so the scan resumes exactly at end. For "--at"
        // found at 10, end is 14, at becomes 12 and the search restarts at 14.
        at = end - 2;
    }
    std::string error;
    EXPECT_EQ(parseOptions({"--version"}, error)->command, "version");
    EXPECT_NE(versionLine().find("skyport "), std::string::npos);
}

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
    // Missing halves, a third part, a sign and a capital X break the form; 100x100 and 99999x720
    // are well formed but out of range.
    for (const char* bad : {"960", "960x", "x720", "100x100", "960x720x1", "99999x720", "-960x720", "960X720"}) {
        // error is shared by the whole test, so a stale message would let a later size pass the
        // text check.
        error.clear();
        EXPECT_FALSE(app::parseOptions({"--window", bad}, error)) << bad;
        EXPECT_NE(error.find("--window needs WIDTHxHEIGHT"), std::string::npos) << bad << ": " << error;
    }
    EXPECT_FALSE(app::parseOptions({"--window"}, error));
}
