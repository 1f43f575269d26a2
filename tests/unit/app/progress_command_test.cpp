/*
 * Runs the progress command on scratch data folders and checks its JSON report, its exit code and
 * the state of the folder afterwards. Most tests lay out files, call run with the exit code they
 * expect, and look into the parsed document. A missing file is a normal first run and gives 0,
 * while a file that is there but bad gives 1 and is explained in its own part of the report. When
 * the folder itself is unusable there is no report, just a log line. The command is a pure reader,
 * so the tests also check that it creates, moves or changes nothing.
 */
#include "app/progress_command.h"
#include "engine/core/log.h"
#include "game/progress/NrbfWriter.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

namespace {
using skytest::ScratchDir;
using skytest::writeBytes;

// Every file in `dir` with its bytes: what must not change when the command runs.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    // The map sorts by name, so two snapshots compare equal whatever order the directory is listed
    // in.
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out[e.path().filename().string()] = skytest::readBytes(e.path());
    return out;
}

// The report; the exit code is 1 when some file is there but bad.
nlohmann::ordered_json run(const std::filesystem::path& dir, int expectedExit) {
    std::ostringstream out;
    EXPECT_EQ(runProgressCommand(dir, out), expectedExit);
    // Output that is not valid JSON throws here and fails the test. The ordered variant keeps keys
    // as they were written; the plain json type would sort them and hide the report's own order.
    return nlohmann::ordered_json::parse(out.str());
}

TEST(ProgressCommand, ShowsSetProgressKeysAndBothRecordsWithoutWriting) {
    ScratchDir dir;
    // Jet10 is stored before Jet2, and also sorts before it as text, so the expected Jet2, Jet10
    // can only come from comparing the numbers. CarVolume and Jetpack are the decoys that must be
    // left out.
    writeBytes(dir / "preferences.json", R"({"ints":{"TotalCoins":12500,"OnGoingLevel":3,"CarVolume":4},
        "strings":{"Jet10":"Unlocked","Jet2":"Unlocked","Char0":"Unlocked","PlayerName":"Ana","Jetpack":"x"}})");
    writeBytes(dir / "MySharedData.dat",
               nrbf::writeInt32ArrayRecord("DataPersistance+MySharedData", std::vector<std::int32_t>{0, 1, 0}));
    writeBytes(dir / "MyLevelsData.dat", "torn bytes");
    const auto before = snapshot(dir.path());

    const auto doc = run(dir.path(), 1);  // the torn record file
    EXPECT_EQ(snapshot(dir.path()), before);

    // Only the game's progress keys, the fixed ones in table order, then planes and characters
    // by index; a car setting or a look-alike name is not one of them.
    const auto& keys = doc["preferences"]["keys"];
    std::vector<std::string> names;
    for (const auto& [k, v] : keys.items()) names.push_back(k);
    // Keys from "ints" and "strings" end up in one list: PlayerName, a string, follows the two
    // whole numbers and comes before the planes.
    EXPECT_EQ(names, (std::vector<std::string>{"TotalCoins", "OnGoingLevel", "PlayerName", "Jet2", "Jet10", "Char0"}));
    EXPECT_EQ(keys["TotalCoins"], 12500);
    EXPECT_EQ(keys["Jet10"], "Unlocked");

    const auto& shared = doc["records"]["/MySharedData.dat"];
    EXPECT_EQ(shared["status"], "ok");
    EXPECT_EQ(shared["stars"], nlohmann::ordered_json::array({0, 1, 0}));
    const auto& levels = doc["records"]["/MyLevelsData.dat"];
    EXPECT_EQ(levels["status"], "undecodable");
    EXPECT_NE(levels["error"].get<std::string>().find("no stream header"), std::string::npos);
    // A record that cannot be decoded has no "stars" at all, so a reader cannot take it for an
    // empty set of results.
    EXPECT_FALSE(levels.contains("stars"));
}

TEST(ProgressCommand, FirstRunAndUnreadableFilesAreExplained) {
    ScratchDir dir;
    auto doc = run(dir.path(), 0);
    // With no preferences file the keys are still there as an empty object, not null.
    EXPECT_EQ(doc["preferences"]["keys"], nlohmann::ordered_json::object());
    EXPECT_EQ(doc["records"]["/MySharedData.dat"]["status"], "missing");
    EXPECT_EQ(doc["records"]["/MyLevelsData.dat"]["status"], "missing");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    writeBytes(dir / "preferences.json", "{\"ints\":");
    // The record is well formed but names the class of the other file, so it must be reported as
    // "other class" and not as undecodable.
    writeBytes(dir / "MyLevelsData.dat",
               nrbf::writeInt32ArrayRecord("DataPersistance+MySharedData", std::vector<std::int32_t>{3}));
    doc = run(dir.path(), 1);
    EXPECT_NE(doc["preferences"]["error"].get<std::string>().find("cannot be parsed"), std::string::npos);
    EXPECT_EQ(doc["records"]["/MyLevelsData.dat"]["status"], "other class");
    EXPECT_TRUE(std::filesystem::exists(dir / "preferences.json"));  // not moved aside by a look
}

TEST(ProgressCommand, FifoFolderAndUnreadableFilesNeitherHangNorPassAsGood) {
    ScratchDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so the file's type has to be checked before it is opened.
    ASSERT_EQ(::mkfifo((dir / "preferences.json").c_str(), 0644), 0);
    std::filesystem::create_directories(dir / "MyLevelsData.dat" / "inside");
    // The link leads to what counts as a regular file, so the type check passes and the failure
    // comes only from the read.
    std::filesystem::create_symlink("/proc/self/mem", dir / "MySharedData.dat");  // reads fail (EIO)
    auto doc = run(dir.path(), 1);
    EXPECT_NE(doc["preferences"]["error"].get<std::string>().find("not a regular file"), std::string::npos);
    EXPECT_NE(doc["records"]["/MyLevelsData.dat"]["error"].get<std::string>().find("not a regular file"), std::string::npos);
    EXPECT_NE(doc["records"]["/MySharedData.dat"]["error"].get<std::string>().find("cannot be read"), std::string::npos);
    // The FIFO makes way for the failing link, so the preferences go through the read error too;
    // the system's own error text must reach the report.
    std::filesystem::remove(dir / "preferences.json");
    std::filesystem::create_symlink("/proc/self/mem", dir / "preferences.json");
    doc = run(dir.path(), 1);
    EXPECT_NE(doc["preferences"]["error"].get<std::string>().find("Input/output error"), std::string::npos);
    // Both checks look at the entry itself and do not follow the link, so they show that it was
    // left in place.
    EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(dir / "preferences.json")) ||
                std::filesystem::is_symlink(dir / "preferences.json"));
}

TEST(ProgressCommand, MissingDataDirectoryIsAOneLineError) {
    ScratchDir dir;
    // This calls the command directly because run would try to parse the output, which must stay
    // empty here: the error goes to the log.
    std::ostringstream out;
    sky::LogCapture log;
    EXPECT_EQ(runProgressCommand(dir / "nowhere", out), 1);
    EXPECT_TRUE(out.str().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("nowhere"));
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    writeBytes(dir / "file", "x");
    // Without this the first call's line would still be in the capture when the second is checked.
    log.clear();
    EXPECT_EQ(runProgressCommand(dir / "file", out), 1);
    EXPECT_TRUE(log.contains("is not a folder"));
}

}  // namespace
