#include "game/progress/DataPersistance.h"

#include "engine/core/log.h"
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
}

void DataPersistance::onStart() { array.assign(static_cast<std::size_t>(std::max(MySharedData::starsArraySize, 0)), 0); }

void DataPersistance::onDestroy() {
    if (instance.get() == this) instance.reset();
}

int DataPersistance::Load(int index) { return file_.load(world().dataDir(), index); }

void DataPersistance::SaveData(int index, int val) {
    if (index < 0 || index >= persistanceArraySize) {
        sky::logError("DataPersistance.SaveData: slot {} is outside the {} slots; nothing written", index,
                      persistanceArraySize);
        return;
    }
    // A save before the first frame still sees every slot.
    if (array.size() < static_cast<std::size_t>(persistanceArraySize)) array.resize(static_cast<std::size_t>(persistanceArraySize), 0);
    for (std::size_t k = 0; k < array.size(); ++k) array[k] = Load(static_cast<int>(k));
    array[static_cast<std::size_t>(index)] = val;
    Save();
}

void DataPersistance::Save() {
    MySharedData record;
    std::copy_n(array.begin(), std::min(array.size(), record.stars.size()), record.stars.begin());
    file_.write(world().dataDir(), record.stars);
}

void DataPersistance::describe(sky::Describer& d) {
    d.field("persistanceArraySize", persistanceArraySize);
    d.field("array", array);
    d.op("Save", &DataPersistance::Save);
}
