// The recording format: a run survives the file exactly, every damaged or foreign file is refused
// with one line, and a kill while the best run is written leaves a best run that still reads.
#include <gtest/gtest.h>

#include "engine/storage/byte_codec.h"
#include "game/replay/RunRecording.h"
#include "game/replay/RunStore.h"
#include "support/scratch_dir.h"

namespace {

using Kind = sky::AutomationEvent::Kind;

// A minute at 60 fps: one steady stretch, a stick moving a little every frame, a click, typing.
replay::RunRecording sampleRun(float time = 41.25f) {
    replay::RunRecording run;
    run.gameVersion = "0.1.0";
    run.contentHash = "abc";
    run.start = "quick 3";
    run.plane = 2;
    run.weather = 1;
    // The value needs 57 bits, so a codec that keeps 32 of them fails the seed comparison.
    run.seed = 0x123456789abcdefull;
    run.physicsCarry = 0.0125;
    run.prefs.ints["TotalCoins"] = 1500;
    run.prefs.strings["PlayerName"] = "Ann";
    run.targets = {"/Canvas/Stick", "/Canvas/Gear", "/Canvas/Name"};
    run.inputs = {"a", "bb"};
    for (int i = 0; i < 3600; ++i) {
        replay::RunFrame f;
        // The frame time changes once, at frame 100, and the input index once, at frame 2000, so
        // the file holds long runs of equal values with a break in each.
        f.frameTime = i < 100 ? 1.0f / 60.0f : 1.0f / 58.0f;
        f.input = i < 2000 ? 0 : 1;
        // Set before this frame's events are pushed, so firstEvent and eventCount mark the frame's
        // slice of run.events. Frames 1000 to 1499 push one event each; frame 1500 therefore
        // starts at 500 and, with its stick and click, counts 2, and frame 1501 starts at 502.
        f.firstEvent = static_cast<std::uint32_t>(run.events.size());
        if (i >= 1000) {
            // x grows by 1e-4 a frame, from 0.4 at frame 1000, so no two neighbouring stick events
            // are equal and the size limit is tested on changing data.
            run.events.push_back({Kind::Stick, false, 0, 0.3f + i * 1e-4f, -0.2f});
            if (i == 1500) run.events.push_back({Kind::Click, true, 1});
            if (i == 1600) run.events.push_back({Kind::Type, true, 2, 0.0f, 0.0f, "Bob"});
            if (i == 1700) run.events.push_back({Kind::Slider, false, 1, 0.75f});
        }
        f.eventCount = static_cast<std::uint32_t>(run.events.size() - f.firstEvent);
        run.frames.push_back(f);
    }
    // The last hash has all 64 bits set, the largest value a hash can take.
    run.stateHashes = {1, 2, 3, ~0ull};
    run.outcome = {true, "", time, 7, 3794};
    return run;
}

// The size limit leaves about 11 bytes for each of the 3600 frames, although 2600 of them carry a
// stick event.
TEST(RunRecording, ARunSurvivesTheFileExactlyAndCompactly) {
    const replay::RunRecording run = sampleRun();
    const std::string bytes = replay::encodeRun(run);
    EXPECT_LT(bytes.size(), 40u * 1024u) << "a minute of stick movement every frame";
    std::string why;
    const auto back = replay::decodeRun(bytes, why);
    ASSERT_TRUE(back) << why;
    // Encoding the decoded run again must give the same bytes, which also covers encoded fields
    // that have no comparison of their own below, such as the plane and the weather.
    EXPECT_EQ(replay::encodeRun(*back), bytes);
    ASSERT_EQ(back->frames.size(), run.frames.size());
    EXPECT_EQ(back->events.size(), run.events.size());
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
        ASSERT_EQ(back->frames[i].frameTime, run.frames[i].frameTime) << i;
        // Compared by the text the index leads to, not by the index itself. Floats here and below
        // are compared with ==, since a replay needs the exact values.
        ASSERT_EQ(back->inputs[back->frames[i].input], run.inputs[run.frames[i].input]) << i;
        ASSERT_EQ(back->frames[i].eventCount, run.frames[i].eventCount) << i;
    }
    for (std::size_t i = 0; i < run.events.size(); ++i) {
        const auto &a = run.events[i], &b = back->events[i];
        ASSERT_TRUE(a.kind == b.kind && a.beforeFrame == b.beforeFrame && a.target == b.target && a.x == b.x && a.y == b.y && a.text == b.text) << i;
    }
    EXPECT_EQ(back->prefs.ints, run.prefs.ints);
    EXPECT_EQ(back->prefs.strings, run.prefs.strings);
    EXPECT_EQ(back->seed, run.seed);
    EXPECT_EQ(back->physicsCarry, run.physicsCarry);
    EXPECT_EQ(back->stateHashes, run.stateHashes);
    EXPECT_EQ(back->outcome, run.outcome);
}

TEST(RunRecording, DamagedOrForeignFilesAreRefusedWithOneLine) {
    // Each damaged case is made from this one good file, so a refusal comes from the single change
    // made to it.
    const std::string good = replay::encodeRun(sampleRun());
    std::string otherVersion = good;
    otherVersion[12] = 2;  // the format version's low byte
    std::string flipped = good;
    // Flipping one bit in the middle keeps the length right, which leaves the checksum to notice
    // it.
    flipped[good.size() / 2] ^= 0x10;
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "not a run recording"},
        {"another file", "{\"ints\":{}}", "not a run recording"},
        {"cut in the header", good.substr(0, 16), "truncated"},
        {"cut in the payload", good.substr(0, good.size() - 1), "truncated"},
        {"bytes after its end", good + "x", "damaged"},
        {"a flipped byte", flipped, "checksum"},
        {"another format version", otherVersion, "format 2"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by an earlier case cannot satisfy the search.
        std::string why;
        EXPECT_FALSE(replay::decodeRun(c.bytes, why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << c.name;
    }
}

TEST(RunRecording, ACountBeyondItsBoundIsMalformedEvenWithAGoodChecksum) {
    // A well-formed header around a payload that claims more frames than a recording holds.
    replay::RunRecording run = sampleRun();
    // The added frames are copies of frame 0, whose eventCount is 0, so they claim no events and
    // the frame count is what breaks the bound.
    run.frames.resize(replay::kMaxRunFrames + 1, run.frames.front());
    std::string why;
    EXPECT_FALSE(replay::decodeRun(replay::encodeRun(run), why));
    EXPECT_NE(why.find("malformed"), std::string::npos) << why;
}

TEST(RunStore, BestRunIsTheFinishedOneWithTheShortestTime) {
    skytest::ScratchDir dir;
    std::string why;
    ASSERT_TRUE(replay::keepRun(dir.path(), sampleRun(50.0f), why)) << why;
    ASSERT_TRUE(replay::keepRun(dir.path(), sampleRun(60.0f), why)) << why;  // slower: only the last run
    // The shortest time of all, but unfinished: it must become the last run and still not replace
    // the 50-second best.
    replay::RunRecording failed = sampleRun(10.0f);
    failed.outcome.finished = false;
    ASSERT_TRUE(replay::keepRun(dir.path(), failed, why)) << why;
    EXPECT_EQ(replay::readRun(replay::bestRunPath(dir.path(), 3), why)->outcome.time, 50.0f);
    EXPECT_FALSE(replay::readRun(replay::lastRunPath(dir.path()), why)->outcome.finished);
    ASSERT_TRUE(replay::keepRun(dir.path(), sampleRun(40.0f), why)) << why;
    EXPECT_EQ(replay::readRun(replay::bestRunPath(dir.path(), 3), why)->outcome.time, 40.0f);
}

// Each step gets its own folder with a 50-second best run already in it, then a faster run is
// saved with a fault at that step. Both times are accepted, because a rename swaps the file whole:
// before it the old best is there, after it the new one. What must not appear is a missing or
// half-written file.
TEST(RunStore, AKillDuringTheBestRunSaveLeavesABestRunThatReads) {
    for (const sky::WriteStep step : {sky::WriteStep::Create, sky::WriteStep::Write, sky::WriteStep::Fsync, sky::WriteStep::Rename,
                                      sky::WriteStep::DirSync}) {
        skytest::ScratchDir dir;
        std::string why;
        ASSERT_TRUE(replay::keepRun(dir.path(), sampleRun(50.0f), why)) << why;
        // The result is ignored on purpose: a save cut short may report either way, and what
        // counts is the file left behind.
        replay::keepRun(dir.path(), sampleRun(40.0f), why, sky::WriteFault{step, true});
        const auto best = replay::readRun(replay::bestRunPath(dir.path(), 3), why);
        ASSERT_TRUE(best) << static_cast<int>(step) << ": " << why;
        EXPECT_TRUE(best->outcome.time == 50.0f || best->outcome.time == 40.0f) << static_cast<int>(step);
    }
}

}  // namespace
