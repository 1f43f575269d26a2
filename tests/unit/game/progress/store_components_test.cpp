// The two record stores as the game uses them: slots survive reloads and restarts, saves are
// atomic, and bad files or slot indexes never lose what is already saved.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/preference_store.h"
#include "game/progress/DataPersistance.h"
#include "game/progress/DataPersistanceForLevelCompStars.h"
#include "game/progress/NrbfWriter.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {
using skytest::readBytes;
using skytest::ScratchDir;
using skytest::writeBytes;

constexpr float kFrame = 1.0f / 60.0f;
// Slot counts handed to the stores; the scene below has 12 stars, so half of the 24 star slots
// have no star.
constexpr int kEnvStars = 24;
constexpr int kLevels = 10;

// Stands in for an environment star: hidden before its first frame when its slot reads 1.
class TestStar : public sky::Component {
    SKY_COMPONENT(TestStar)
public:
    int frames = 0;
    // The star's position among its siblings is its slot, so the order in which the scene creates
    // stars decides which saved value each one reads. A store must already be set as instance when
    // this runs.
    void onStart() override {
        if (DataPersistance::instance->Load(object().siblingIndex()) == 1) object().setActive(false);
    }
    void onFrame() override { ++frames; }
    void Collect() { DataPersistance::instance->SaveData(object().siblingIndex(), 1); }
};

class Stores : public ::testing::Test {
protected:
    Stores() : world(sky::WorldConfig{dir.path()}) {
        // Run again on each load of scene 1, so a reload builds new stores and new stars. The
        // stores come first because the stars look up DataPersistance::instance.
        world.registerScene(1, "game", [](sky::World& w) {
            w.createObject("DataPersistance").addComponent<DataPersistance>(kEnvStars);
            w.createObject("DataPersistanceForLevelCompStars").addComponent<DataPersistanceForLevelCompStars>(kLevels);
            auto& env = w.createObject("StarsInEnv");
            for (int i = 0; i < 12; ++i) w.createObject("Star", &env).addComponent<TestStar>();
        });
        world.loadSceneNow(1);
        world.frame(kFrame);
    }
    // Looks instance up on each call, so after a reload it gives the current store; a reference
    // kept across a reload could point to a destroyed one.
    DataPersistance& stars() { return *DataPersistance::instance; }
    DataPersistanceForLevelCompStars& levels() { return *DataPersistanceForLevelCompStars::instance; }
    std::filesystem::path starsFile() const { return dir / "MySharedData.dat"; }
    std::filesystem::path levelsFile() const { return dir / "MyLevelsData.dat"; }
    static std::string levelsBytes(std::vector<std::int32_t> v) {
        return nrbf::writeInt32ArrayRecord(DataPersistanceForLevelCompStars::kClassName, v);
    }
    int count(std::string_view rootName) {
        int n = 0;
        for (auto* r : world.roots()) n += r->name == rootName;
        return n;
    }

    // Must stay above world: members are built in declaration order and destroyed in reverse, so
    // the folder exists before the world uses it and outlives it.
    ScratchDir dir;
    sky::World world;
};

TEST_F(Stores, FirstRunReadsZeroEverywhereAndWritesNothing) {
    sky::LogCapture log;
    for (int i = 0; i < kLevels; ++i) EXPECT_EQ(levels().Load(i), 0);
    for (int i = 0; i < kEnvStars; ++i) EXPECT_EQ(stars().Load(i), 0);
    // Neither creating the stores nor reading slots may create a file.
    EXPECT_FALSE(std::filesystem::exists(starsFile()));
    EXPECT_FALSE(std::filesystem::exists(levelsFile()));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(DataPersistance::MySharedData::starsArraySize, kEnvStars);
    EXPECT_EQ(DataPersistanceForLevelCompStars::MyLevelsData().stars.size(), std::size_t(kLevels));
}

TEST_F(Stores, FirstSaveWritesTheWholeRecordWithOtherSlotsZero) {
    levels().SaveData(2, 3);
    std::vector<std::int32_t> expected(kLevels, 0);
    expected[2] = 3;
    EXPECT_EQ(readBytes(levelsFile()), levelsBytes(expected));
    // No temporary file may remain in the folder once the save is done.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(sky::isTempFileName(e.path().filename().string())) << e.path();
}

TEST_F(Stores, SaveDataChangesOneSlotAndKeepsTheOthers) {
    // The file is replaced after the stores have started, so the save has to build on what is on
    // disk now; slots remembered from start-up would wipe the other levels' values.
    writeBytes(levelsFile(), levelsBytes({3, 1, 2, 0, 0, 0, 0, 0, 0, 2}));
    levels().SaveData(2, 3);
    EXPECT_EQ(readBytes(levelsFile()), levelsBytes({3, 1, 3, 0, 0, 0, 0, 0, 0, 2}));
    for (int i : {0, 1, 2, 9}) EXPECT_EQ(levels().Load(i), (std::vector{3, 1, 3, 0, 0, 0, 0, 0, 0, 2})[i]);
}

TEST_F(Stores, CollectedStarIsHiddenBeforeItsFirstFrameAfterAReload) {
    auto* env = world.find("/StarsInEnv");
    env->child(7)->getComponent<TestStar>()->Collect();
    EXPECT_EQ(stars().Load(7), 1);

    world.loadScene(1);
    world.frame(kFrame);
    world.frame(kFrame);
    // Looked up again because the reload replaced the objects env pointed to.
    env = world.find("/StarsInEnv");
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        auto* star = env->child(static_cast<std::size_t>(i));
        EXPECT_EQ(star->activeSelf(), i != 7);
        // Star 7 must not have run a single frame, while the other eleven must have; hiding it
        // from its first onFrame would fail here.
        EXPECT_EQ(star->getComponent<TestStar>()->frames > 0, i != 7);
    }
    // Only the newest store of each kind is left; the star store is the one that survived.
    EXPECT_EQ(count("DataPersistance"), 1);
    EXPECT_EQ(count("DataPersistanceForLevelCompStars"), 1);
    EXPECT_EQ(&stars().object(), world.find("/DataPersistance"));
}

TEST_F(Stores, SlotsSurviveARestartOfTheGame) {
    stars().SaveData(7, 1);
    levels().SaveData(0, 2);
    {
        // A second world on the same folder stands for the next start of the game. Its store takes
        // over instance, so stars() no longer reaches the fixture's store inside this block.
        sky::World again(sky::WorldConfig{dir.path()});
        auto& s = again.createObject("DataPersistance").addComponent<DataPersistance>(kEnvStars);
        auto& l = again.createObject("DataPersistanceForLevelCompStars").addComponent<DataPersistanceForLevelCompStars>(kLevels);
        again.frame(kFrame);
        EXPECT_EQ(DataPersistance::instance.get(), &s);
        EXPECT_EQ(s.Load(7), 1);
        EXPECT_EQ(s.Load(6), 0);
        EXPECT_EQ(l.Load(0), 2);
    }
    // instance is not handed back to the fixture's store, so stars() cannot be used from here on.
    EXPECT_EQ(DataPersistance::instance.get(), nullptr);  // cleared when its store went
}

TEST_F(Stores, OutOfRangeSlotsReadZeroAndWriteNothing) {
    writeBytes(levelsFile(), levelsBytes({1, 2, 3}));
    const std::string before = readBytes(levelsFile());
    sky::LogCapture log;
    // Slot 3 lies within the store's 10 slots but past the file's 3, and reads 0 just like -1 and
    // 10, without a log line.
    for (int i : {-1, 3, 10, 1000000}) EXPECT_EQ(levels().Load(i), 0) << i;
    EXPECT_TRUE(log.lines().empty());
    // Slot 3 is left out here, since it is a valid slot to save and would grow the file.
    for (int i : {-1, kLevels, 1 << 30}) {
        levels().SaveData(i, 3);
        EXPECT_EQ(readBytes(levelsFile()), before) << i;
    }
    EXPECT_EQ(log.count(sky::LogLevel::Error), 3);
    EXPECT_TRUE(log.contains("slot 10 is outside the 10 slots"));
    stars().SaveData(kEnvStars, 1);
    EXPECT_FALSE(std::filesystem::exists(starsFile()));
}

TEST_F(Stores, ShorterFileGrowsToTheStoreSizeKeepingItsSlots) {
    writeBytes(starsFile(), nrbf::writeInt32ArrayRecord(DataPersistance::kClassName, std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_EQ(stars().Load(20), 0);
    stars().SaveData(20, 1);
    // A save writes the store's full 24 slots, so the three from the file are padded with zeros
    // before slot 20 is set.
    std::vector<std::int32_t> expected(kEnvStars, 0);
    expected[0] = expected[2] = expected[20] = 1;
    EXPECT_EQ(readBytes(starsFile()), nrbf::writeInt32ArrayRecord(DataPersistance::kClassName, expected));
}

TEST_F(Stores, FileThatTurnsBadMidRunReadsZeroAndIsKeptAsideOnTheNextSave) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    };
    // The file ends in 12 bytes of values and the closing byte, 13 together. Cutting 6 leaves 7,
    // fewer than the 12 that three values need, hence the message in the first case.
    const std::string good = levelsBytes({3, 3, 3});
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 6), "exceeds the 7 bytes left"},
        {"garbage", "not a record file at all", "no stream header"},
        {"empty", "", "truncated in header"},
        {"other class", nrbf::writeInt32ArrayRecord(DataPersistance::kClassName, std::vector<std::int32_t>{3, 3, 3}),
         "its root object is DataPersistance+MySharedData"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(levelsFile(), c.bytes);
        // Clears the copy kept by the previous case, so the check below cannot pass on old bytes.
        std::filesystem::remove(sky::corruptPath(levelsFile()));
        sky::LogCapture log;
        for (int i = 0; i < kLevels; ++i) EXPECT_EQ(levels().Load(i), 0);
        levels().SaveData(4, 2);
        EXPECT_EQ(readBytes(sky::corruptPath(levelsFile())), c.bytes);
        // Nothing is carried over from the rejected file: the save starts from zeros, even when
        // the file was a readable record of another class.
        std::vector<std::int32_t> expected(kLevels, 0);
        expected[4] = 2;
        EXPECT_EQ(readBytes(levelsFile()), levelsBytes(expected));
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().back().text;
        EXPECT_TRUE(log.contains("MyLevelsData.dat.corrupt"));
        EXPECT_EQ(log.count(), 1);  // said once: when first read (or, for another class, when kept aside)
    }
}

TEST_F(Stores, FailedSaveLeavesThePreviousFile) {
    writeBytes(levelsFile(), levelsBytes({1, 1, 1}));
    const std::string before = readBytes(levelsFile());
    const auto away = dir.path().string() + "-away";
    std::filesystem::rename(dir.path(), away);  // a file where the folder was: the write cannot happen
    writeBytes(dir.path(), "in the way");
    sky::LogCapture log;
    levels().SaveData(1, 3);
    EXPECT_EQ(log.count(sky::LogLevel::Error), 1);
    std::filesystem::remove(dir.path());
    std::filesystem::rename(away, dir.path());
    EXPECT_EQ(readBytes(levelsFile()), before);
    // A failed write says nothing about the file's content, so the file must not be set aside as
    // corrupt.
    EXPECT_FALSE(std::filesystem::exists(sky::corruptPath(levelsFile())));
}

// Bad files found at start-up are said once, when first read, and kept aside at once: later
// reads and reloads see a missing file and say nothing; the first save starts afresh.
TEST_F(Stores, BadFileAtStartIsReportedOnceWhenFirstReadAndKeptAside) {
    writeBytes(levelsFile(), "not a record file at all");
    ASSERT_EQ(::mkfifo(starsFile().c_str(), 0644), 0);  // would hang a blocking open
    sky::LogCapture log;
    // Reloading makes stores that meet the bad files at their start; those made by the fixture
    // started on an empty folder.
    world.loadSceneNow(1);
    world.frame(kFrame);
    EXPECT_EQ(log.count(), 2);
    EXPECT_TRUE(log.contains("no stream header"));
    EXPECT_TRUE(log.contains("not a regular file"));
    EXPECT_EQ(readBytes(sky::corruptPath(levelsFile())), "not a record file at all");
    EXPECT_TRUE(std::filesystem::is_fifo(sky::corruptPath(starsFile())));
    for (int i = 0; i < kLevels; ++i) EXPECT_EQ(levels().Load(i), 0);
    world.loadSceneNow(1);
    world.frame(kFrame);
    levels().SaveData(4, 2);
    stars().SaveData(1, 1);
    // The two lines from the first reload are still the only ones, after a second reload and two
    // saves.
    EXPECT_EQ(log.count(), 2);
    EXPECT_EQ(levels().Load(4), 2);
    EXPECT_EQ(stars().Load(1), 1);
}

// A record file that is there but cannot be read is handled as unreadable preferences are: left
// where it is, never written over in this run (one save once turned [2,2,...] into [3,0,0,...]).
TEST_F(Stores, UnreadableRecordFileIsNeverWrittenOver) {
    std::filesystem::create_symlink("/proc/self/mem", levelsFile());  // opens as a regular file, reads fail (EIO)
    sky::LogCapture log;
    world.loadSceneNow(1);
    world.frame(kFrame);
    EXPECT_EQ(levels().Load(0), 0);
    levels().SaveData(0, 3);
    levels().Save();
    EXPECT_TRUE(std::filesystem::is_symlink(levelsFile()));
    EXPECT_TRUE(sky::corruptCopies(levelsFile()).empty());
    EXPECT_EQ(log.count(sky::LogLevel::Warning), 3);  // said once when read, then once per refused save
    EXPECT_TRUE(log.contains("Input/output error"));
    EXPECT_TRUE(log.contains("not written over"));
    // The disk comes back within the run: still not written, since the working slots were read as 0.
    std::filesystem::remove(levelsFile());
    writeBytes(levelsFile(), levelsBytes({2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    levels().SaveData(0, 3);
    EXPECT_EQ(readBytes(levelsFile()), levelsBytes({2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    // The other file saves as usual.
    stars().SaveData(1, 1);
    EXPECT_EQ(stars().Load(1), 1);
}

// Save on its own (a described operation a script may call) never writes zeros over slots it
// has not read.
TEST_F(Stores, SaveOnItsOwnKeepsTheSlotsOfTheFile) {
    std::vector<std::int32_t> collected(kEnvStars, 0);
    collected[3] = collected[7] = 1;
    writeBytes(starsFile(), nrbf::writeInt32ArrayRecord(DataPersistance::kClassName, collected));
    levels().SaveData(2, 3);
    world.loadSceneNow(1);
    world.frame(kFrame);
    stars().Save();
    levels().Save();
    EXPECT_EQ(stars().Load(3), 1);
    EXPECT_EQ(stars().Load(7), 1);
    EXPECT_EQ(levels().Load(2), 3);
}

// A second game on the same folder reads what the first saved but writes nothing at all.
TEST_F(Stores, SecondGameOnTheFolderReadsButNeverWrites) {
    sky::WorldConfig locked{dir.path()};
    // first takes the lock on the folder; second asks for the same one and is refused it.
    locked.lockDataDir = true;
    auto first = std::make_unique<sky::World>(locked);
    first->prefs().setInt("TotalCoins", 10);
    ASSERT_TRUE(first->prefs().save());
    levels().SaveData(0, 3);
    const std::string levelsBefore = readBytes(levelsFile());
    sky::LogCapture log;
    {
        sky::World second(locked);
        EXPECT_FALSE(second.canSave());
        auto& l = second.createObject("L").addComponent<DataPersistanceForLevelCompStars>(kLevels);
        second.frame(kFrame);
        EXPECT_EQ(second.prefs().getInt("TotalCoins"), 10);
        EXPECT_EQ(l.Load(0), 3);
        l.SaveData(0, 1);
        second.prefs().setInt("TotalCoins", 0);
        // 300 frames are 5 seconds of game time, during which the changed TotalCoins must not
        // reach the disk.
        for (int i = 0; i < 300; ++i) second.frame(kFrame);  // autosave time passes
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("another game is using the data folder"));
    EXPECT_EQ(readBytes(levelsFile()), levelsBefore);
    // Read through a new store, so the value comes from the file and not from a world's memory.
    EXPECT_EQ(sky::PreferenceStore(dir / "preferences.json").getInt("TotalCoins"), 10);
    first.reset();  // once the first game ends, the next one saves
    sky::World third(locked);
    EXPECT_TRUE(third.canSave());
}

TEST_F(Stores, NewestStoreIsTheInstanceAndDescribesItsFields) {
    // instance and the static size switch as soon as the component is added, before a frame runs.
    auto& second = world.createObject("Another").addComponent<DataPersistanceForLevelCompStars>(12);
    EXPECT_EQ(DataPersistanceForLevelCompStars::instance.get(), &second);
    EXPECT_EQ(DataPersistanceForLevelCompStars::MyLevelsData::starsArraySize, 12);
    world.frame(kFrame);
    const auto fields = sky::fieldsJson(second);
    EXPECT_EQ(fields["persistanceArraySize"], 12);
    EXPECT_EQ(fields["array"], nlohmann::json(std::vector<int>(12, 0)));
    world.destroy(second.object());
    world.frame(kFrame);
    // instance ends up empty rather than going back to the store made by the scene.
    EXPECT_EQ(DataPersistanceForLevelCompStars::instance.get(), nullptr);
}

}  // namespace
