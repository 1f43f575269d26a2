/*
 * Ties a scene's star store to its record file. Creation publishes the slot count and checks the
 * file, and SaveData has the array refilled from disk before Save writes it back, so unsaved edits
 * to the array do not outlive the next SaveData.
 */
#include "game/progress/DataPersistanceForLevelCompStars.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cstdint>

void DataPersistanceForLevelCompStars::onCreate() {
    if (instance.get() != this) instance = this;
    MyLevelsData::starsArraySize = persistanceArraySize;  // not kept on load: each game scene has its own
    file_.check(world().dataDir(), world().canSave());
}

void DataPersistanceForLevelCompStars::onStart() {
    array.assign(static_cast<std::size_t>(std::max(MyLevelsData::starsArraySize, 0)), 0);
    // The zeros just assigned are not the file's contents. Marking them so makes a bare Save read
    // the file first instead of writing zeros over saved stars.
    file_.arrayCleared();
}

void DataPersistanceForLevelCompStars::onDestroy() {
    // A newer store may already have replaced this one, and its registration must survive.
    if (instance.get() == this) instance.reset();
}

int DataPersistanceForLevelCompStars::Load(int index) { return file_.load(world().dataDir(), index); }

void DataPersistanceForLevelCompStars::SaveData(int index, int val) {
    if (file_.refreshAndSet(world().dataDir(), array, persistanceArraySize, index, val, kTypeName)) Save();
}

// A game without the data folder's lock (or without a folder) runs without saving.
void DataPersistanceForLevelCompStars::Save() {
    if (world().canSave() && !file_.writeArray(world().dataDir(), array, persistanceArraySize, MyLevelsData::starsArraySize))
        world().noteSaveFailure();
}

void DataPersistanceForLevelCompStars::describe(sky::Describer& d) {
    d.field("persistanceArraySize", persistanceArraySize);
    d.field("array", array);
    d.op("Save", &DataPersistanceForLevelCompStars::Save);
    d.op("SaveData", &DataPersistanceForLevelCompStars::SaveData);
}
