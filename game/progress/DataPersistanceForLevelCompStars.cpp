#include "game/progress/DataPersistanceForLevelCompStars.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cstdint>

void DataPersistanceForLevelCompStars::onCreate() {
    if (instance.get() != this) instance = this;
    MyLevelsData::starsArraySize = persistanceArraySize;  // not kept on load: each game scene has its own
}

void DataPersistanceForLevelCompStars::onStart() { array.assign(static_cast<std::size_t>(std::max(MyLevelsData::starsArraySize, 0)), 0); }

void DataPersistanceForLevelCompStars::onDestroy() {
    if (instance.get() == this) instance.reset();
}

int DataPersistanceForLevelCompStars::Load(int index) { return file_.load(world().dataDir(), index); }

void DataPersistanceForLevelCompStars::SaveData(int index, int val) {
    if (index < 0 || index >= persistanceArraySize) {
        sky::logError("DataPersistanceForLevelCompStars.SaveData: slot {} is outside the {} slots; nothing written", index,
                      persistanceArraySize);
        return;
    }
    // A save before the first frame still sees every slot.
    if (array.size() < static_cast<std::size_t>(persistanceArraySize)) array.resize(static_cast<std::size_t>(persistanceArraySize), 0);
    for (std::size_t k = 0; k < array.size(); ++k) array[k] = Load(static_cast<int>(k));
    array[static_cast<std::size_t>(index)] = val;
    Save();
}

void DataPersistanceForLevelCompStars::Save() {
    MyLevelsData record;
    std::copy_n(array.begin(), std::min(array.size(), record.stars.size()), record.stars.begin());
    file_.write(world().dataDir(), record.stars);
}

void DataPersistanceForLevelCompStars::describe(sky::Describer& d) {
    d.field("persistanceArraySize", persistanceArraySize);
    d.field("array", array);
    d.op("Save", &DataPersistanceForLevelCompStars::Save);
}
