/*
 * Returns the version and content hash fixed in the build.
 */
#include "app/replay/build_id.h"

#include "content_hash.h"

namespace app {

std::string gameVersion() { return SKYPORT_VERSION; }
std::string contentHash() { return kContentHash; }

}  // namespace app
