/*
 * Exercises a store that holds ints and strings under keys, loads them from a JSON file when
 * constructed, and writes them back by an explicit save, by a timed tick or from its destructor.
 * Changes live in memory behind a dirty flag, so many tests close one store in an inner block and
 * open a second on the same path to see what reached the disk. The rest put a damaged, unreadable
 * or misplaced thing at that path first, then check whether it is moved aside, left alone or turns
 * saving off. Captured log lines are counted as well, because a lasting failure must be reported
 * once and not at each retry.
 */
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/preference_store.h"
#include "support/scratch_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
using skytest::readBytes;
using skytest::ScratchDir;
using skytest::writeBytes;

TEST(PreferenceStore, ValuesSurviveAProcessRestart) {
    ScratchDir dir;
    const auto file = dir / "preferences.json";
    {
        sky::PreferenceStore store(file);
        store.setInt("TotalCoins", 12500);
        store.setInt("Negative", -7);
        store.setString("Jet0", "Unlocked");
        // The quotes need escaping in JSON and the accented letter is outside ASCII, so this value
        // comes back equal only if writing and reading agree on both.
        store.setString("PlayerName", "Ana \"Ace\" Ri\u00e7o");
        store.setString("Empty", "");
        EXPECT_TRUE(store.dirty());
        EXPECT_TRUE(store.save());
        EXPECT_FALSE(store.dirty());
        store.setInt("Sound", 1);  // unsaved: the destructor flushes it
    }
    sky::PreferenceStore again(file);
    EXPECT_EQ(again.getInt("TotalCoins"), 12500);
    EXPECT_EQ(again.getInt("Negative"), -7);
    EXPECT_EQ(again.getInt("Sound"), 1);
    EXPECT_EQ(again.getString("Jet0"), "Unlocked");
    EXPECT_EQ(again.getString("PlayerName"), "Ana \"Ace\" Ri\u00e7o");
    EXPECT_TRUE(again.hasKey("Empty"));
    // Loading fills the store without marking it dirty; otherwise merely opening and closing it
    // would rewrite the file.
    EXPECT_FALSE(again.dirty());
}

TEST(PreferenceStore, AbsentKeysAndTypeMismatchesReadTheDefault) {
    ScratchDir dir;
    sky::PreferenceStore store(dir / "p.json");
    EXPECT_EQ(store.getInt("TotalCoins"), 0);
    EXPECT_EQ(store.getString("Jet0"), "");
    EXPECT_EQ(store.getInt("TotalCoins", 5), 5);
    EXPECT_FALSE(store.hasKey("TotalCoins"));

    store.setString("Coins", "100");
    // The key exists but holds a string. The text "100" is not converted: the int getter falls
    // back to its default, just as for an absent key.
    EXPECT_EQ(store.getInt("Coins"), 0);
    EXPECT_EQ(store.getInt("Coins", -1), -1);
    store.setInt("Name", 3);
    EXPECT_EQ(store.getString("Name"), "");
    EXPECT_EQ(store.getString("Name", "x"), "x");

    // A key holds one value: setting the other type replaces it.
    store.setInt("Coins", 7);
    EXPECT_EQ(store.getString("Coins", "gone"), "gone");
    EXPECT_EQ(store.getInt("Coins"), 7);
    // "Coins" was set as a string and then as an int, yet it is listed once.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"Coins", "Name"}));
}

TEST(PreferenceStore, DeleteKeyAndDeleteAllPersist) {
    ScratchDir dir;
    const auto file = dir / "p.json";
    {
        sky::PreferenceStore store(file);
        store.setInt("a", 1);
        store.setString("b", "x");
        store.setInt("c", 3);
        // All three keys must be on disk before the deletes. The next block then shows that the
        // removals themselves reached the file, through the destructor, as no save follows them.
        store.save();
        store.deleteKey("a");
        store.deleteKey("b");
        store.deleteKey("missing");
    }
    {
        sky::PreferenceStore store(file);
        EXPECT_EQ(store.keys(), std::vector<std::string>{"c"});
        store.deleteAll();
        EXPECT_TRUE(store.dirty());
    }
    EXPECT_TRUE(sky::PreferenceStore(file).keys().empty());
}

TEST(PreferenceStore, WritingTheSameValueDoesNotDirtyTheStore) {
    ScratchDir dir;
    sky::PreferenceStore store(dir / "p.json");
    store.setInt("a", 1);
    // The save clears the flag set by the first change, so the check at the end sees only the
    // effect of the repeated value and the delete of an absent key.
    store.save();
    store.setInt("a", 1);
    store.deleteKey("nothing");
    EXPECT_FALSE(store.dirty());
}

TEST(PreferenceStore, UnparsableFileIsKeptAsCorruptAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    // Each entry must be refused as a whole, with no partial load. 4294967296 is 2^32, which would
    // wrap to 0 if it were cut to 32 bits. A key in both maps breaks the rule of one value per
    // key. A file of zero bytes is not valid JSON, so it counts as corrupt, whereas an absent file
    // is simply a fresh start.
    const Case cases[] = {
        {"truncated", "{\"ints\":{\"TotalCoins\":12"},
        {"not an object", "[1,2]"},
        {"int of wrong type", "{\"ints\":{\"TotalCoins\":\"12\"}}"},
        {"fraction", "{\"ints\":{\"TotalCoins\":1.5}}"},
        {"int out of range", "{\"ints\":{\"TotalCoins\":4294967296}}"},
        {"string of wrong type", "{\"strings\":{\"Jet0\":1}}"},
        {"key in both maps", "{\"ints\":{\"k\":1},\"strings\":{\"k\":\"v\"}}"},
        {"binary junk", "\x01\x02\xff"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto file = dir / "preferences.json";
        writeBytes(file, c.bytes);
        sky::LogCapture log;
        sky::PreferenceStore store(file);
        EXPECT_TRUE(store.keys().empty());
        EXPECT_EQ(log.count(sky::LogLevel::Warning), 1);
        EXPECT_TRUE(log.contains("preferences.json.corrupt"));
        EXPECT_EQ(readBytes(sky::corruptPath(file)), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(file));
        // The store works normally afterwards and the corrupt copy is left alone.
        store.setInt("TotalCoins", 1);
        EXPECT_TRUE(store.save());
        // The save needs the original name to be free again, and a second store reads the result
        // from disk rather than from the first one's memory.
        EXPECT_EQ(sky::PreferenceStore(file).getInt("TotalCoins"), 1);
        EXPECT_EQ(readBytes(sky::corruptPath(file)), c.bytes);
    }
}

// The writer never writes what the reader refuses: nine 120,000-character values once made a
// 1,080,280-byte file the next start put aside.
TEST(PreferenceStore, WhatTheNextStartWouldRefuseIsNeverWritten) {
    ScratchDir dir;
    const auto file = dir / "preferences.json";
    {
        sky::PreferenceStore store(file);
        store.setInt("TotalCoins", 900);
        store.setString("Big0", "small");
        ASSERT_TRUE(store.save());
        sky::LogCapture log;
        // Each value is far over the 4096-byte limit, so all nine calls are refused at once. With
        // the overlong key below that makes ten errors. A refused set leaves the old value in
        // place, adds no key and does not dirty the store.
        for (int i = 0; i < 9; ++i) store.setString("Big" + std::to_string(i), std::string(120000, 'x'));
        store.setInt(std::string(sky::kMaxPreferenceKeyBytes + 1, 'k'), 1);
        EXPECT_EQ(log.count(sky::LogLevel::Error), 10);
        EXPECT_TRUE(log.contains("a value holds at most 4096"));
        EXPECT_EQ(store.getString("Big0"), "small");
        EXPECT_FALSE(store.hasKey("Big1"));
        EXPECT_FALSE(store.dirty());
        // Values at the limit, but too many of them for one file: the save is refused in one line
        // and the file keeps what was saved last.
        log.clear();
        const std::string full(sky::kMaxPreferenceValueBytes, 'y');
        // Each value is allowed by itself, but 300 x 4096 is 1,228,800 bytes before keys and
        // punctuation, more than the 1,048,576 a load accepts. Only the save can notice this.
        for (int i = 0; i < 300; ++i) store.setString("Full" + std::to_string(i), full);
        EXPECT_FALSE(store.save());
        for (int i = 0; i < 5; ++i) store.tick(3.0f);
        EXPECT_TRUE(store.failing());
        EXPECT_EQ(log.count(sky::LogLevel::Warning), 1);  // the retries are quiet
        EXPECT_TRUE(log.contains("over the 1048576 the game reads back"));
        EXPECT_LE(std::filesystem::file_size(file), sky::kMaxPreferenceBytes);
        // The refused values are still in memory, so they have to go before any save can succeed.
        for (int i = 0; i < 300; ++i) store.deleteKey("Full" + std::to_string(i));
        store.setInt("TotalCoins", 901);
    }  // back under the limit: the destructor's save goes through
    sky::LogCapture log;
    sky::PreferenceStore again(file);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(again.getInt("TotalCoins"), 901);
    EXPECT_EQ(again.getString("Big0"), "small");
}

TEST(PreferenceStore, EmptyPathKeepsTheStoreInMemory) {
    sky::LogCapture log;
    {
        // The braces matter: with parentheses this line would declare a function instead of a
        // store.
        sky::PreferenceStore store{std::filesystem::path()};
        store.setInt("a", 1);
        EXPECT_TRUE(store.save());
        EXPECT_EQ(store.getInt("a"), 1);
        // Leaves an unsaved change behind, so the destructor must also cope with having no path,
        // without logging.
        store.setInt("a", 2);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST(PreferenceStore, ExtremeIntsAndUnknownSectionsAreAccepted) {
    ScratchDir dir;
    const auto file = dir / "p.json";
    writeBytes(file, R"({"ints":{"min":-2147483648,"max":2147483647},"future":{"x":1}})");
    sky::PreferenceStore store(file);
    // Written as a subtraction because 2147483648 does not fit in an int, so the lowest value has
    // no plain int literal.
    EXPECT_EQ(store.getInt("min"), -2147483647 - 1);
    EXPECT_EQ(store.getInt("max"), 2147483647);
}

TEST(PreferenceStore, AutosaveWritesOnceTheDelayHasPassedSinceTheFirstChange) {
    ScratchDir dir;
    const auto file = dir / "p.json";
    sky::PreferenceStore store(file);
    store.autosaveDelay = 1.0f;
    // If these five idle seconds counted, the 0.6 tick after the first change would already save.
    store.tick(5.0f);  // clean: the timer does not run
    store.setInt("a", 1);
    store.tick(0.6f);
    store.setInt("a", 2);  // a second change does not restart the wait
    EXPECT_FALSE(std::filesystem::exists(file));
    // 0.6 + 0.5 = 1.1 seconds since the first change, past the delay of 1. Counted from the second
    // change it would be only 0.5 and nothing would be written.
    store.tick(0.5f);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(sky::PreferenceStore(file).getInt("a"), 2);

    store.setInt("a", 3);
    // The wait starts afresh after a save, so 0.9 is not enough, while the further 0.1 reaches the
    // delay and that counts as passed.
    store.tick(0.9f);
    EXPECT_TRUE(store.dirty());
    store.tick(0.1f);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(sky::PreferenceStore(file).getInt("a"), 3);
}

TEST(PreferenceStore, FailedSavesKeepChangesRetryAndSayItOnce) {
    ScratchDir dir;
    const auto file = dir / "sub" / "p.json";
    {
        sky::PreferenceStore store(file);
        store.setInt("a", 1);
        ASSERT_TRUE(store.save());
    }
    sky::LogCapture log;
    // Opened while the file is still readable, so saving stays on and the failures below come from
    // writing alone.
    sky::PreferenceStore store(file);
    // The folder goes and a file takes its place: every save fails until it comes back.
    std::filesystem::rename(dir / "sub", dir / "away");
    writeBytes(dir / "sub", "in the way");
    store.autosaveDelay = 1.0f;
    store.setInt("a", 2);
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.getInt("a"), 2);
    store.tick(0.5f);  // a failed save waits a full delay before retrying
    for (int i = 0; i < 10; ++i) store.tick(1.0f);
    EXPECT_EQ(log.count(sky::LogLevel::Error), 1);  // ten retries, one line
    EXPECT_TRUE(log.contains("p.json"));
    // The blocking file must go first, since a folder cannot be renamed onto a regular file.
    std::filesystem::remove(dir / "sub");
    std::filesystem::rename(dir / "away", dir / "sub");
    // The change was kept in memory through all the failures, so one more full delay writes it
    // with no new set call.
    store.tick(1.0f);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(sky::PreferenceStore(file).getInt("a"), 2);
}

// A file that is there but cannot be read may hold every coin and unlock: it is never written
// over. The store says once that saving is off and keeps running on what it could read.
TEST(PreferenceStore, UnreadableFileIsNeverOverwritten) {
    ScratchDir dir;
    const auto file = dir / "preferences.json";
    std::filesystem::create_symlink("/proc/self/mem", file);  // opens as a regular file, reads fail (EIO)
    sky::LogCapture log;
    {
        sky::PreferenceStore store(file);
        EXPECT_FALSE(store.saving());
        EXPECT_TRUE(store.keys().empty());
        store.setInt("TotalCoins", 5);
        EXPECT_EQ(store.getInt("TotalCoins"), 5);
        EXPECT_FALSE(store.save());
        for (int i = 0; i < 10; ++i) store.tick(3.0f);
    }
    // One line covers the load, the refused save, ten ticks and the destructor.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Input/output error"));
    EXPECT_TRUE(log.contains("saving is off"));
    // A write that renames a temp file into place would replace the link itself, so the link still
    // being there shows that nothing was written or moved.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::read_symlink(file), "/proc/self/mem");
    EXPECT_FALSE(std::filesystem::exists(sky::corruptPath(file)));
}

// A FIFO, a device, a folder or a huge file where the preferences belong: nothing hangs, the
// thing is kept aside as .corrupt with one line, and the store starts empty and saves.
TEST(PreferenceStore, WhatIsNotAPreferenceFileIsKeptAsideWithoutBlocking) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* logged;
    };
    // The oversize case is one byte past the limit, the smallest size that must be refused.
    const Case cases[] = {
        {"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }, "not a regular file"},
        {"oversize", [](const auto& p) { writeBytes(p, std::string(sky::kMaxPreferenceBytes + 1, ' ')); },
         "larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto file = dir / "preferences.json";
        c.make(file);
        sky::LogCapture log;
        sky::PreferenceStore store(file);
        EXPECT_TRUE(store.saving());
        EXPECT_TRUE(store.keys().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << log.lines()[0].text;
        EXPECT_TRUE(log.contains("preferences.json.corrupt"));
        std::error_code ec;
        // symlink_status looks at the link itself and not at its target, so this tests that the
        // entry was moved, whatever it is.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(sky::corruptPath(file), ec)));
        store.setInt("TotalCoins", 3);
        EXPECT_TRUE(store.save());
        EXPECT_EQ(sky::PreferenceStore(file).getInt("TotalCoins"), 3);
    }
}

TEST(PreferenceStore, WhatCannotBeMovedAsideTurnsSavingOffInOneLine) {
    ScratchDir dir;
    // 250 + 5 characters make 255, the usual longest file name on Linux; adding ".corrupt" would
    // make 263, so the rename fails.
    const auto file = dir / (std::string(250, 'p') + ".json");  // too long a name to take the suffix
    std::filesystem::create_directories(file / "inside");
    sky::LogCapture log;
    {
        sky::PreferenceStore store(file);
        EXPECT_FALSE(store.saving());
        store.setInt("TotalCoins", 3);
        for (int i = 0; i < 10; ++i) store.tick(3.0f);
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("not written over"));
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
}

TEST(PreferenceStore, ReadOnlyStoreReadsButMovesAndWritesNothing) {
    ScratchDir dir;
    const auto good = dir / "good.json", bad = dir / "bad.json";
    writeBytes(good, R"({"ints":{"TotalCoins":40}})");
    writeBytes(bad, "{ torn");
    sky::LogCapture log;
    {
        // The second argument is the reason for not saving. Values are still loaded and can be
        // changed in memory, but neither save nor the destructor touches the file.
        sky::PreferenceStore store(good, "another game is using the data folder");
        EXPECT_EQ(store.getInt("TotalCoins"), 40);
        store.setInt("TotalCoins", 41);
        EXPECT_FALSE(store.save());
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(sky::PreferenceStore(good).getInt("TotalCoins"), 40);
    sky::PreferenceStore other(bad, "read only");
    // Moving a damaged file aside also changes the folder, so a read-only store leaves it under
    // its own name with its bytes intact.
    EXPECT_EQ(readBytes(bad), "{ torn");
    EXPECT_FALSE(std::filesystem::exists(sky::corruptPath(bad)));
}

}  // namespace
