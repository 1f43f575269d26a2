/*
 * Hands out backend keys from an atomic counter, so concurrent callers get different ones.
 */
#include "engine/render/gpu_copies.h"

#include <atomic>

namespace sky {

std::uint64_t GpuCopies::newBackendKey() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace sky
