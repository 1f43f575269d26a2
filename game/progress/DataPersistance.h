#pragma once
// Remembers which environment stars were collected ("/MySharedData.dat"). Survives scene loads.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/progress/StarRecordFile.h"

#include <vector>

class DataPersistance : public sky::Component {
    SKY_COMPONENT(DataPersistance)

public:
    /// The record written to the file: stars[i] = 1 when the star with sibling index i is collected.
    class MySharedData {
    public:
        MySharedData() : stars(static_cast<std::size_t>(starsArraySize > 0 ? starsArraySize : 0), 0) {}
        std::vector<int> stars;
        /// Length of every new record's array (set from persistanceArraySize; not written to the file).
        static inline int starsArraySize = 0;
    };

    /// The store callers reach (the newest one created).
    static inline sky::Ref<DataPersistance> instance;

    /// `persistanceArraySize`: the number of slots (at least the number of environment stars).
    explicit DataPersistance(int persistanceArraySize = 0) : persistanceArraySize(persistanceArraySize) {}

    /// Slot `index` of the file (reads and decodes the whole file); 0 when absent or unreadable.
    int Load(int index);
    /// Sets slot `index` to `val` and writes the file; an index outside persistanceArraySize
    /// logs one line and writes nothing.
    void SaveData(int index, int val);
    /// True when `index` is one of the store's slots (what SaveData accepts).
    bool holdsSlot(int index) const { return index >= 0 && index < persistanceArraySize; }
    /// Writes `array` to the file (atomically).
    void Save();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

    /// Name and root class of the record file.
    static constexpr std::string_view kFileName = "/MySharedData.dat";
    static constexpr std::string_view kClassName = "DataPersistance+MySharedData";

private:
    int persistanceArraySize;
    std::vector<int> array;
    StarRecordFile file_{std::string(kFileName), std::string(kClassName)};
};
