// The record stores: Load decodes the whole file on every call, SaveData decodes it once per
// slot and then writes it atomically (fsync included), so both are measured on a real file.
#include "engine/core/world.h"
#include "game/progress/DataPersistanceForLevelCompStars.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// A world with the level-stars store (10 slots) over a fresh data directory holding a file.
struct LevelStore {
    LevelStore()
        : dir(std::filesystem::temp_directory_path() / ("skyport-bench-" + std::to_string(::getpid()))),
          world((std::filesystem::create_directories(dir), sky::WorldConfig{dir})) {
        store = &world.createObject("DataPersistanceForLevelCompStars").addComponent<DataPersistanceForLevelCompStars>(10);
        world.frame(1.0f / 60.0f);
        for (int i = 0; i < 10; ++i) store->SaveData(i, 1 + i % 3);
    }
    ~LevelStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    sky::World world;
    DataPersistanceForLevelCompStars* store = nullptr;
};

void BM_Load(benchmark::State& state) {
    LevelStore s;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.store->Load(i++ % 10));
}
BENCHMARK(BM_Load);

void BM_SaveData(benchmark::State& state) {
    LevelStore s;
    int i = 0;
    for (auto _ : state) {
        s.store->SaveData(i % 10, 1 + i % 3);
        ++i;
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

// The decoder alone on the bytes of a 10-slot file (no file system).
void BM_DecodeRecord(benchmark::State& state) {
    const std::string bytes = nrbf::writeInt32ArrayRecord(DataPersistanceForLevelCompStars::kClassName,
                                                          std::vector<std::int32_t>{3, 2, 1, 3, 2, 1, 3, 2, 1, 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(nrbf::readInt32ArrayRecord(bytes, DataPersistanceForLevelCompStars::kClassName));
}
BENCHMARK(BM_DecodeRecord);

}  // namespace
