/*
 * Hands out the build's version and content hash as strings.
 */
#include "game/replay/BuildId.h"

#include "content_hash.h"

namespace replay {

std::string gameVersion() { return SKYPORT_VERSION; }
std::string contentHash() { return kContentHash; }

}  // namespace replay
