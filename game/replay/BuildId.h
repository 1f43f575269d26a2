#pragma once
// What a recording says of the build that made it: the game's version and the hash of the
// sources its simulation is built from (a replay needs both to match).
#include <string>

namespace replay {

std::string gameVersion();
std::string contentHash();

}  // namespace replay
