#pragma once
// A story level's place on the big map: the filled star of each of its slots, shown up to the
// level's best result. Content sets them, so the map need not know how a slot is built.
#include <vector>

#include "engine/core/object.h"

class MapLevelStars : public sky::Component {
    SKY_COMPONENT(MapLevelStars)
public:
    /// The filled star of slot 0, 1, 2 (hidden until earned).
    std::vector<sky::Ref<sky::Object>> filledStars;

    void describe(sky::Describer& d) override;
};
