/*
 * Multiplies the system's page count by its page size, giving 0 if either query fails.
 */
#include "platform/device.h"

#include <unistd.h>

namespace sky {

long long deviceMemoryMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<long long>(pages) * pageSize / (1024 * 1024);
}

}  // namespace sky
