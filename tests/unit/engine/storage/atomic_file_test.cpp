#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_dir.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {
using skytest::readBytes;
using skytest::ScratchDir;
using skytest::writeBytes;

TEST(AtomicFile, WritesReadsAndReplacesWholeFileCreatingTheFolder) {
    ScratchDir dir;
    const auto file = dir / "sub" / "a.dat";
    ASSERT_TRUE(sky::writeFileAtomic(file, std::string("one\0two", 7)));
    EXPECT_EQ(sky::readFile(file), std::string("one\0two", 7));
    ASSERT_TRUE(sky::writeFileAtomic(file, "x"));
    EXPECT_EQ(sky::readFile(file), "x");
    EXPECT_FALSE(std::filesystem::exists(sky::atomicTempPath(file)));
    ASSERT_TRUE(sky::writeFileAtomic(file, ""));
    EXPECT_EQ(sky::readFile(file), "");
}

TEST(AtomicFile, MissingOrUnreadableFileReadsAsNothing) {
    ScratchDir dir;
    EXPECT_EQ(sky::readFile(dir / "absent"), std::nullopt);
    EXPECT_EQ(sky::readFile(dir.path()), std::nullopt);  // a folder is not a file
}

TEST(AtomicFile, LimitedReadTellsWhyThereAreNoBytes) {
    ScratchDir dir;
    writeBytes(dir / "ten", "0123456789");
    writeBytes(dir / "empty", "");
    using S = sky::FileRead::Status;
    const std::pair<std::filesystem::path, S> cases[] = {
        {dir / "absent", S::Missing}, {dir / "absent" / "below", S::Missing}, {dir.path(), S::NotAFile},
        {dir / "ten", S::TooLarge},   {dir / "empty", S::Ok},
    };
    for (const auto& [path, status] : cases) EXPECT_EQ(sky::readFileLimited(path, 9).status, status) << path;
    const auto ten = sky::readFileLimited(dir / "ten", 10);
    EXPECT_EQ(ten.status, S::Ok);
    EXPECT_EQ(ten.bytes, "0123456789");
}

TEST(AtomicFile, FailedWriteLeavesThePreviousFileIntact) {
    ScratchDir dir;
    const auto file = dir / "prefs.json";
    writeBytes(file, "old contents");
    // Something in the way of the temp file makes the write fail before the rename.
    std::filesystem::create_directory(sky::atomicTempPath(file));
    sky::LogCapture log;
    EXPECT_FALSE(sky::writeFileAtomic(file, "new contents"));
    EXPECT_EQ(readBytes(file), "old contents");
    EXPECT_EQ(log.count(sky::LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("prefs.json"));
}

TEST(AtomicFile, FailedWriteWhenTheTargetIsAFolderKeepsIt) {
    ScratchDir dir;
    const auto file = dir / "taken";
    std::filesystem::create_directories(file / "inside");
    sky::LogCapture log;
    EXPECT_FALSE(sky::writeFileAtomic(file, "bytes"));
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_FALSE(std::filesystem::exists(sky::atomicTempPath(file)));
    EXPECT_EQ(log.count(sky::LogLevel::Error), 1);
}

TEST(AtomicFile, TornTempFileFromAnInterruptedWriteIsIgnoredThenReplaced) {
    ScratchDir dir;
    const auto file = dir / "a.dat";
    ASSERT_TRUE(sky::writeFileAtomic(file, "good"));
    writeBytes(sky::atomicTempPath(file), "half-writ");  // the process died mid-write
    EXPECT_EQ(sky::readFile(file), "good");
    ASSERT_TRUE(sky::writeFileAtomic(file, "better"));
    EXPECT_EQ(sky::readFile(file), "better");
    EXPECT_FALSE(std::filesystem::exists(sky::atomicTempPath(file)));
}

TEST(AtomicFile, KeepAsCorruptMovesTheFileAsideReplacingAnOlderCopy) {
    ScratchDir dir;
    const auto file = dir / "a.dat";
    writeBytes(sky::corruptPath(file), "older");
    writeBytes(file, "garbage");
    sky::LogCapture log;
    ASSERT_TRUE(sky::keepAsCorrupt(file, "bad header"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(readBytes(dir / "a.dat.corrupt"), "garbage");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("bad header"));
    EXPECT_FALSE(sky::keepAsCorrupt(dir / "absent"));
    EXPECT_EQ(log.count(sky::LogLevel::Error), 1);
}

// Restores an environment variable after the test changes it.
class EnvVar {
public:
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    void set(const char* v) { v ? ::setenv(name_, v, 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgDataHomeThenHome) {
    EnvVar xdg("XDG_DATA_HOME"), home("HOME");
    home.set("/home/pilot");
    xdg.set("/data/xdg");
    EXPECT_EQ(sky::defaultDataDirectory(), std::filesystem::path("/data/xdg/skyport"));
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        xdg.set(ignored);
        EXPECT_EQ(sky::defaultDataDirectory(), std::filesystem::path("/home/pilot/.local/share/skyport"));
    }
}

}  // namespace
