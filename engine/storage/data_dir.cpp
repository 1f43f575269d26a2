#include "engine/storage/data_dir.h"

#include <cstdlib>

namespace sky {

std::filesystem::path defaultDataDirectory() {
    namespace fs = std::filesystem;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "skyport";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "skyport";
    return fs::path("skyport-data");
}

}  // namespace sky
