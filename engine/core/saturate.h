#pragma once
// Converting a floating-point value to an integer is undefined when the value does not fit, so
// every reward, counter or index computed in floating point is clamped to the target's range
// before the conversion.
#include <cmath>
#include <concepts>
#include <limits>

namespace sky {

/// `v` truncated towards zero, clamped to I's range; NaN gives 0.
template <std::integral I>
constexpr I saturateCast(double v) {
    if (std::isnan(v)) return 0;
    // The bounds as doubles: the lower is exact (a power of two), the upper rounds up to one, so
    // ">=" catches every value that does not fit.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
    if (v <= lo) return std::numeric_limits<I>::min();
    if (v >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

}  // namespace sky
