#include "game/progress/DataPersistance.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

static_assert(std::is_same_v<int, std::int32_t>, "record slots are 32-bit");

void DataPersistance::onCreate() {
    // The store survives scene loads, yet the game scene brings a fresh one with every load: the
    // newest wins, and the one it replaces goes, so reloads don't pile up survivors.
    if (DataPersistance* old = instance.get(); old && old != this) {
        if (&old->object() != &object()) world().destroy(old->object());
    }
    if (instance.get() != this) instance = this;
    MySharedData::starsArraySize = persistanceArraySize;
    world().keepOnLoad(object());
    file_.check(world().dataDir(), world().canSave());
}

void DataPersistance::onStart() {
    array.assign(static_cast<std::size_t>(std::max(MySharedData::starsArraySize, 0)), 0);
    file_.arrayCleared();
}

void DataPersistance::onDestroy() {
    if (instance.get() == this) instance.reset();
}

int DataPersistance::Load(int index) { return file_.load(world().dataDir(), index); }

void DataPersistance::SaveData(int index, int val) {
    if (file_.refreshAndSet(world().dataDir(), array, persistanceArraySize, index, val, kTypeName)) Save();
}

// A game without the data folder's lock (or without a folder) runs without saving.
void DataPersistance::Save() {
    if (world().canSave() && !file_.writeArray(world().dataDir(), array, persistanceArraySize, MySharedData::starsArraySize))
        world().noteSaveFailure();
}

void DataPersistance::describe(sky::Describer& d) {
    d.field("persistanceArraySize", persistanceArraySize);
    d.field("array", array);
    d.op("Save", &DataPersistance::Save);
    d.op("SaveData", &DataPersistance::SaveData);
}
