#pragma once
// Remembers the best stars of each story level ("/MyLevelsData.dat"). Re-created with each load
// of the game scene.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/progress/StarRecordFile.h"

#include <vector>

class DataPersistanceForLevelCompStars : public sky::Component {
    SKY_COMPONENT(DataPersistanceForLevelCompStars)

public:
    /// The record written to the file: stars[i] = best stars (1-3) of story level i, 0 when never completed.
    class MyLevelsData {
    public:
        MyLevelsData() : stars(static_cast<std::size_t>(starsArraySize > 0 ? starsArraySize : 0), 0) {}
        std::vector<int> stars;
        /// Length of every new record's array (set from persistanceArraySize; not written to the file).
        static inline int starsArraySize = 0;
    };

    /// The store callers reach (the newest one created).
    static inline sky::Ref<DataPersistanceForLevelCompStars> instance;

    /// `persistanceArraySize`: the number of slots (at least the number of story levels).
    explicit DataPersistanceForLevelCompStars(int persistanceArraySize = 0) : persistanceArraySize(persistanceArraySize) {}

    /// Slot `index` of the file (reads and decodes the whole file); 0 when absent or unreadable.
    int Load(int index);
    /// Sets slot `index` to `val` and writes the file; an index outside persistanceArraySize
    /// logs one line and writes nothing.
    void SaveData(int index, int val);
    /// Writes `array` to the file (atomically).
    void Save();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

    /// Name and root class of the record file.
    static constexpr std::string_view kFileName = "/MyLevelsData.dat";
    static constexpr std::string_view kClassName = "DataPersistanceForLevelCompStars+MyLevelsData";

private:
    int persistanceArraySize;
    std::vector<int> array;
    StarRecordFile file_{std::string(kFileName), std::string(kClassName)};
};
