#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_dir.h"
#include "support/scratch_dir.h"

#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <gtest/gtest.h>

namespace {
using skytest::readBytes;
using skytest::ScratchDir;
using skytest::writeBytes;

// Temp files of writes (finished or not) in `dir`.
std::vector<std::string> tempFiles(const std::filesystem::path& dir) {
    // Directory iteration has no fixed order, so callers compare the count and not the names by
    // position.
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (sky::isTempFileName(e.path().filename().string())) out.push_back(e.path().filename().string());
    return out;
}

TEST(AtomicFile, WritesReadsAndReplacesWholeFileCreatingTheFolder) {
    ScratchDir dir;
    const auto file = dir / "sub" / "deeper" / "a.dat";
    // The explicit length of 7 keeps the zero byte and what follows; built from the bare literal,
    // the string would end after "one".
    ASSERT_TRUE(sky::writeFileAtomic(file, std::string("one\0two", 7)));
    EXPECT_EQ(readBytes(file), std::string("one\0two", 7));
    ASSERT_TRUE(sky::writeFileAtomic(file, "x"));
    EXPECT_EQ(readBytes(file), "x");
    EXPECT_TRUE(tempFiles(file.parent_path()).empty());
    ASSERT_TRUE(sky::writeFileAtomic(file, ""));
    // An empty file reads as Ok with no bytes, which keeps it apart from a missing one.
    EXPECT_EQ(sky::readFileLimited(file, 9).status, sky::FileRead::Status::Ok);
    EXPECT_EQ(readBytes(file), "");
}

TEST(AtomicFile, LimitedReadTellsWhyThereAreNoBytesWithoutBlocking) {
    ScratchDir dir;
    writeBytes(dir / "ten", "0123456789");
    writeBytes(dir / "empty", "");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);  // no writer: a blocking open waits for ever
    std::filesystem::create_symlink("/dev/zero", dir / "device");
    std::filesystem::create_symlink("/proc/self/mem", dir / "eio");  // a regular file whose read fails
    using S = sky::FileRead::Status;
    // The limit is 9 bytes in each case, so the ten-byte file is one too long. A path below an
    // absent folder counts as Missing too, not as a failure.
    const std::pair<std::filesystem::path, S> cases[] = {
        {dir / "absent", S::Missing}, {dir / "absent" / "below", S::Missing}, {dir.path(), S::NotAFile},
        {dir / "ten", S::TooLarge},   {dir / "empty", S::Ok},                 {dir / "fifo", S::NotAFile},
        {dir / "device", S::NotAFile}, {dir / "eio", S::Failed},
    };
    for (const auto& [path, status] : cases) EXPECT_EQ(sky::readFileLimited(path, 9).status, status) << path;
    EXPECT_EQ(sky::readFileLimited(dir / "eio", 9).why, "Input/output error");
    // The limit is inclusive: ten bytes pass a limit of ten.
    const auto ten = sky::readFileLimited(dir / "ten", 10);
    EXPECT_EQ(ten.status, S::Ok);
    EXPECT_EQ(ten.bytes, "0123456789");
}

// A fault at every step of the write, as a failing system call or as a kill at that moment:
// the file always reads whole, old or new, and a failure leaves no temp file behind.
TEST(AtomicFile, EveryFaultAtEveryStepLeavesTheOldOrTheNewFileWhole) {
    using W = sky::WriteStep;
    // Different letters and different lengths make a mixed, cut short or half replaced file show
    // up in one comparison.
    const std::string oldBytes(3000, 'o'), newBytes(5000, 'n');
    struct Case {
        W step;
        bool stop;
        bool newFile;   // the file holds the new bytes afterwards
        bool tempLeft;  // a kill there leaves a temp file for the next game to sweep
    };
    // A failing call cleans up after itself, while a stop leaves things as they stood. A stop at
    // Create comes before there is a temp file, and one at Rename before the temp file has taken
    // the target's name. DirSync follows the rename, so the new bytes are already in place in both
    // of its cases.
    const Case cases[] = {
        {W::Create, false, false, false}, {W::Create, true, false, false},
        {W::Write, false, false, false},  {W::Write, true, false, true},
        {W::Fsync, false, false, false},  {W::Fsync, true, false, true},
        {W::Rename, false, false, false}, {W::Rename, true, false, true},
        {W::DirSync, false, true, false}, {W::DirSync, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << int(c.step) << (c.stop ? " stop" : " fail"));
        ScratchDir dir;
        const auto file = dir / "prefs.json";
        ASSERT_TRUE(sky::writeFileAtomic(file, oldBytes));
        const sky::WriteResult r = sky::writeFileAtomic(file, newBytes, sky::WriteFault{c.step, c.stop});
        // A false result does not promise the old content: the DirSync cases report failure
        // although the file already holds the new bytes.
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.error.find("prefs.json") != std::string::npos) << r.error;
        EXPECT_EQ(readBytes(file), c.newFile ? newBytes : oldBytes);
        EXPECT_EQ(tempFiles(dir.path()).size(), c.tempLeft ? 1u : 0u);
        // The sweep must take the leftover of a stopped write and leave the target as it was.
        sky::removeStaleTempFiles(dir.path());
        EXPECT_TRUE(tempFiles(dir.path()).empty());
        EXPECT_EQ(readBytes(file), c.newFile ? newBytes : oldBytes);
        ASSERT_TRUE(sky::writeFileAtomic(file, "after"));  // and the next write goes through
        EXPECT_EQ(readBytes(file), "after");
    }
}

TEST(AtomicFile, FailedWriteWhenTheTargetIsAFolderKeepsIt) {
    ScratchDir dir;
    const auto file = dir / "taken";
    // A file cannot be renamed over a folder, so the write gets as far as the rename and then has
    // to drop its temp file.
    std::filesystem::create_directories(file / "inside");
    const sky::WriteResult r = sky::writeFileAtomic(file, "bytes");
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.find("rename failed") != std::string::npos) << r.error;
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

TEST(AtomicFile, FolderThatCannotBeCreatedIsOneLine) {
    ScratchDir dir;
    writeBytes(dir / "file", "x");
    std::string why;
    EXPECT_FALSE(sky::createFolder(dir / "file", why));
    EXPECT_EQ(why, (dir / "file").string() + " is not a folder");
    // The parent here is a regular file, so the folder step fails and that file must keep its
    // content.
    const sky::WriteResult r = sky::writeFileAtomic(dir / "file" / "a.dat", "bytes");
    EXPECT_FALSE(r);
    EXPECT_EQ(readBytes(dir / "file"), "x");
}

TEST(AtomicFile, TwoWritersNeverShareATempFile) {
    // Each write has its own temp file, so a write killed half way (its temp file left) does not
    // tear the next one, and the sweep only takes the game's own temp files.
    ScratchDir dir;
    const auto file = dir / "a.dat";
    ASSERT_TRUE(sky::writeFileAtomic(file, "good"));
    EXPECT_FALSE(sky::writeFileAtomic(file, "half of this", sky::WriteFault{sky::WriteStep::Write, true}));
    ASSERT_TRUE(sky::writeFileAtomic(file, "better"));
    EXPECT_EQ(readBytes(file), "better");
    EXPECT_EQ(tempFiles(dir.path()).size(), 1u);
    // Names that only look alike are someone else's.
    const char* foreign[] = {"notes.tmp", "a.dat.tmp", ".tmp", "a.12-abcdef0.tmp", "a.12-ABCDEF01.tmp", "a.x1-abcdef01.tmp",
                             "a.-abcdef01.tmp", "12-abcdef01.tmp"};
    for (const char* name : foreign) writeBytes(dir / name, "the player's");
    sky::removeStaleTempFiles(dir.path());
    EXPECT_TRUE(tempFiles(dir.path()).empty());
    for (const char* name : foreign) EXPECT_EQ(readBytes(dir / name), "the player's") << name;
    EXPECT_EQ(readBytes(file), "better");
}

TEST(AtomicFile, AsideCopiesNeverReplaceOneAnotherAndTheOldestGoFirst) {
    ScratchDir dir;
    const auto file = dir / "a.dat";
    sky::LogCapture log;
    for (int i = 1; i <= sky::kMaxCorruptCopies + 2; ++i) {
        writeBytes(file, "bad " + std::to_string(i));
        ASSERT_TRUE(sky::keepAsCorrupt(file, "bad header"));
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    ASSERT_EQ(log.lines().size(), std::size_t(sky::kMaxCorruptCopies + 2));
    EXPECT_TRUE(log.lines()[0].text.find("kept as " + (dir / "a.dat.corrupt").string()) != std::string::npos);
    EXPECT_TRUE(log.lines()[1].text.find("kept as " + (dir / "a.dat.corrupt.2").string()) != std::string::npos);
    EXPECT_TRUE(log.lines().back().text.find("a.dat.corrupt.2, removed") != std::string::npos) << log.lines().back().text;
    const auto copies = sky::corruptCopies(file);
    ASSERT_EQ(copies.size(), std::size_t(sky::kMaxCorruptCopies));
    for (int i = 0; i < sky::kMaxCorruptCopies; ++i) EXPECT_EQ(readBytes(copies[i]), "bad " + std::to_string(i + 3));
    EXPECT_EQ(copies.back().filename(), "a.dat.corrupt.7");
    EXPECT_EQ(log.count(sky::LogLevel::Warning), sky::kMaxCorruptCopies + 2);

    // A file that is not there, or a name that cannot take the suffix, stays where it is.
    log.clear();
    EXPECT_FALSE(sky::keepAsCorrupt(dir / "absent"));
    const auto longName = dir / (std::string(250, 'n') + ".dat");
    writeBytes(longName, "bad");
    EXPECT_FALSE(sky::keepAsCorrupt(longName));
    EXPECT_EQ(readBytes(longName), "bad");
    EXPECT_EQ(log.count(sky::LogLevel::Error), 2);
    EXPECT_TRUE(log.contains("not written over"));
    // A folder in the way moves aside too, past an older copy that is a full folder.
    std::filesystem::create_directories(dir / "e" / "in");
    std::filesystem::create_directories(dir / "e.corrupt" / "older");
    EXPECT_TRUE(sky::keepAsCorrupt(dir / "e", "not a regular file"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "e.corrupt.2" / "in"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "e.corrupt" / "older"));
}

// Restores an environment variable after the test changes it.
class EnvVar {
public:
    // The value is copied because a later setenv may invalidate the pointer that getenv returned.
    explicit EnvVar(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    // An empty optional means the variable was not set, so it is unset again and not left as an
    // empty string.
    ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    void set(const char* v) { v ? ::setenv(name_, v, 1) : ::unsetenv(name_); }

private:
    // Held as a bare pointer, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDir, FollowsXdgDataHomeThenHome) {
    EnvVar xdg("XDG_DATA_HOME"), home("HOME");
    home.set("/home/pilot");
    xdg.set("/data/xdg");
    EXPECT_EQ(sky::defaultDataDirectory(), std::filesystem::path("/data/xdg/skyport"));
    // Unset, empty and relative values all fall back to HOME. The cast gives the list one element
    // type, which nullptr beside string literals would not.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        xdg.set(ignored);
        EXPECT_EQ(sky::defaultDataDirectory(), std::filesystem::path("/home/pilot/.local/share/skyport"));
    }
}

TEST(DataDir, OneLockHolderAtATime) {
    ScratchDir dir;
    std::string why;
    auto first = sky::DataDirLock::acquire(dir.path(), why);
    ASSERT_TRUE(first) << why;
    // The lock also shuts out a second holder within the same process, as long as the first object
    // lives.
    EXPECT_FALSE(sky::DataDirLock::acquire(dir.path(), why));
    EXPECT_EQ(why, "another game is using the data folder " + dir.path().string());
    first.reset();
    // Resetting the first lock freed the folder. This one is a temporary and is released at the
    // end of the statement.
    EXPECT_TRUE(sky::DataDirLock::acquire(dir.path(), why));
    EXPECT_FALSE(sky::DataDirLock::acquire(dir / "absent", why));
    EXPECT_TRUE(why.find("cannot lock the data folder") != std::string::npos) << why;
}

// What stands where the lock file belongs but is not one is kept aside and a fresh lock made:
// it must not stop every later game from saving.
TEST(DataDir, ALockThatIsNotAFileIsReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }},
        {"dangling link", [](const auto& p) { std::filesystem::create_symlink("/nowhere/at/all", p); }},
        {"link to a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto lockFile = dir / sky::kDataDirLockName;
        c.make(lockFile);
        sky::LogCapture log;
        std::string why;
        auto lock = sky::DataDirLock::acquire(dir.path(), why);
        ASSERT_TRUE(lock) << why;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(lockFile)));
        EXPECT_EQ(sky::corruptCopies(lockFile).size(), 1u);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("cannot hold the lock"));
        EXPECT_FALSE(sky::DataDirLock::acquire(dir.path(), why));  // and it locks as any lock does
        EXPECT_EQ(why, "another game is using the data folder " + dir.path().string());
    }
}

}  // namespace
