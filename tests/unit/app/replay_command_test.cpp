// skyport replay: a recording made by the built-in pilot replays to its outcome without touching
// the player's data folder, a script can look on at any moment of it, and a recording this build
// cannot replay is refused with one line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/autopilot/autopilot.h"
#include "app/game_app.h"
#include "game/replay/BuildId.h"
#include "app/replay/replay_command.h"
#include "engine/storage/atomic_file.h"
#include "game/gameplay/GameManager.h"
#include "game/replay/RunStore.h"
#include "support/scratch_dir.h"

namespace {

// Quick level 1 flown by the pilot in `dir`, so its best run is recorded there.
void flyQuickLevel(const std::filesystem::path& dir) {
    app::Options o;
    o.headless = true;
    o.dataDir = dir;
    o.start = "quick 1";
    // The world is local to this helper and is destroyed on return, so the calling test sees only
    // what the flight left on disk in `dir`.
    auto world = app::makeGameWorld(o);
    // An empty string means success here and for engage below. A failed ASSERT returns from this
    // helper only, so the calling test carries on.
    ASSERT_EQ(app::startGame(*world, o), "");
    auto& pilot = world->addSystem(std::make_unique<app::Autopilot>(*world));
    ASSERT_EQ(pilot.engage("course", nullptr), "");
    // Flies at 60 frames a second until the level-complete panel shows. The cap is 60 * 200 =
    // 12000 frames, or 200 simulated seconds, so a pilot that never finishes ends the loop instead
    // of hanging the test.
    for (int i = 0; i < 60 * 200 && !GameManager::instance->levelCompletePanel->activeSelf(); ++i) world->frame(1.0f / 60.0f);
    world->frame(1.0f / 60.0f);
}

std::string contents(const std::filesystem::path& f) { return sky::readFileLimited(f, 1 << 24).bytes; }

// Runs the replay command in this process, returns its exit code and replaces `out` with what it
// printed. A non-empty `script` is saved as look.sky in `dir`, so such calls must pass a
// directory.
int replay(const std::filesystem::path& file, std::string& out, std::string script = {}, const std::filesystem::path& dir = {}) {
    app::Options o;
    o.command = "replay";
    o.headless = true;
    o.replayFile = file.string();
    if (!script.empty()) {
        o.script = (dir / "look.sky").string();
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the command opens it. Each call overwrites the previous script.
        std::ofstream(o.script) << script;
    }
    std::ostringstream s;
    const int rc = app::runReplayCommand(o, s);
    out = s.str();
    return rc;
}

TEST(ReplayCommand, ReplaysTheBotsWinWithoutWritingTheDataFolderAndAScriptLooksOn) {
    skytest::ScratchDir dir;
    flyQuickLevel(dir.path());
    const auto best = replay::bestRunPath(dir.path(), 1);
    const std::string prefs = contents(dir.path() / "preferences.json");
    // Counts every entry below the folder, directories included; the empty braces are the end
    // iterator.
    const auto files = std::distance(std::filesystem::recursive_directory_iterator(dir.path()), {});
    std::string out;
    EXPECT_EQ(replay(best, out), 0) << out;
    EXPECT_NE(out.find("the replay is the recorded run"), std::string::npos) << out;
    EXPECT_EQ(contents(dir.path() / "preferences.json"), prefs);
    // This has to come before the scripted replays below, because they write look.sky into the
    // same folder and would change the count.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir.path()), {}), files);

    // Ten seconds in the level is undecided; a minute later it is won.
    EXPECT_EQ(replay(best, out,
                     "wait 10\nexpect /GameManager GameManager.levelFinished == false\n"
                     "wait 60\nexpect /GameManager GameManager.levelFinished == true\n",
                     dir.path()),
              0)
        << out;
    // The opposite expectation at the same moment must give exit code 1, which proves that the
    // script's result reaches the exit code.
    EXPECT_EQ(replay(best, out, "wait 10\nexpect /GameManager GameManager.levelFinished == true\n", dir.path()), 1) << out;
}

TEST(ReplayCommand, RecordingsThisBuildCannotReplayAreRefusedWithOneLine) {
    skytest::ScratchDir dir;
    // A recording that carries this build's own version and content hash. Each case below spoils
    // one part of it, so a refusal can be traced to that part.
    replay::RunRecording good;
    good.gameVersion = replay::gameVersion();
    good.contentHash = replay::contentHash();
    good.start = "quick 2";
    good.inputs = {""};
    auto variant = [&](auto change) {
        replay::RunRecording r = good;
        change(r);
        return r;
    };
    const struct {
        const char* name;
        replay::RunRecording run;
        const char* says;
    } cases[] = {
        {"another version", variant([](auto& r) { r.gameVersion = "0.0.1"; }), "recorded by skyport 0.0.1"},
        {"another build", variant([](auto& r) { r.contentHash = "0000"; }), "another build"},
        {"no such quick level", variant([](auto& r) { r.start = "quick 12"; }), "level that does not exist"},
        {"no such start", variant([](auto& r) { r.start = "../../etc"; }), "level that does not exist"},
        {"no such plane", variant([](auto& r) { r.start = "free-flight", r.plane = 40; }), "level that does not exist"},
    };
    for (const auto& c : cases) {
        const auto file = dir / "case.run";
        ASSERT_TRUE(sky::writeFileAtomic(file, replay::encodeRun(c.run))) << c.name;
        std::string out;
        // Code 2 means the recording was refused, as opposed to 1 for a script expectation that
        // failed during a replay.
        EXPECT_EQ(replay(file, out), 2) << c.name;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.name << ": " << out;
    }
    std::string out;
    EXPECT_EQ(replay(dir / "missing.run", out), 2);
    EXPECT_NE(out.find("no such file"), std::string::npos) << out;
}

}  // namespace
