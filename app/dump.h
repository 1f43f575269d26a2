#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace app {

/// JSON of one object and its subtree: name, tag, active flags, transform, components with their
/// described fields (widget texts included), children.
nlohmann::json dumpObject(sky::Object& o);
/// Every root object of the world, in order.
nlohmann::json dumpWorld(sky::World& w);

}  // namespace app
