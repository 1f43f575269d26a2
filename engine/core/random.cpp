#include "engine/core/random.h"

namespace sky {

// Draws are done by hand (not std::uniform_*_distribution) so they repeat across standard libraries.
int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(gen_() % span));
}

float Random::range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    const double unit = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740991.0);  // [0,1]
    return static_cast<float>(lo + (hi - lo) * unit);
}

}  // namespace sky
