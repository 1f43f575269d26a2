#include "engine/core/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace sky {
namespace {

// `digits` are the decimal digits of |value| × 10^decimals, already rounded.
std::string assemble(bool negative, std::string digits, bool separators, int decimals) {
    const auto width = static_cast<std::size_t>(decimals) + 1;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    const std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    const std::string fraction = digits.substr(whole.size());

    std::string out;
    // A value that rounds to zero shows no sign: "-0" and "-0.0" read as a fault to a player.
    if (negative && digits.find_first_not_of('0') != std::string::npos) out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (separators && i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    if (decimals > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}

constexpr double kExactIntegers = 9007199254740992.0;  // 2^53: above this every double is whole

// A value a hair below a half rounds as the half, so 2.25 that arithmetic left as 2.2499999…
// rounds up. "A hair" is a few units in the last place of the source type (`relTol`, relative),
// but never more than 1/1000 of the last shown digit: a large float is coarse, and its own
// neighbours below a half are real values, not noise. `scaled` is non-negative, below 2^53.
unsigned long long roundWhole(double scaled, double relTol) {
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;  // exact below 2^53
    const double tolerance = std::min(relTol * scaled, 1e-3);
    return static_cast<unsigned long long>(whole) + (fraction >= 0.5 - tolerance ? 1ULL : 0ULL);
}

std::string formatReal(double value, double relTol, bool separators, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const double scaled = std::abs(value) * std::pow(10.0, decimals);
    std::string digits;
    if (scaled < kExactIntegers) {
        digits = fmt::format("{}", roundWhole(scaled, relTol));
    } else {
        digits = fmt::format("{:.0f}", scaled);
    }
    return assemble(std::signbit(value), std::move(digits), separators, decimals);
}

constexpr double kDoubleTol = 4.0 * DBL_EPSILON;
constexpr double kFloatTol = 4.0 * FLT_EPSILON;

}  // namespace

namespace detail {
std::string formatWhole(bool negative, unsigned long long magnitude, bool separators, int decimals) {
    return assemble(negative, fmt::format("{}", magnitude) + std::string(static_cast<std::size_t>(decimals), '0'),
                    separators, decimals);
}
}  // namespace detail

std::string formatN0(double value) { return formatReal(value, kDoubleTol, true, 0); }
std::string formatN0(float value) { return formatReal(value, kFloatTol, true, 0); }
std::string formatF0(double value) { return formatReal(value, kDoubleTol, false, 0); }
std::string formatF0(float value) { return formatReal(value, kFloatTol, false, 0); }
unsigned long long shownWholeF0(float value) {
    const double scaled = std::abs(static_cast<double>(value));
    return std::isfinite(scaled) && scaled < kExactIntegers ? roundWhole(scaled, kFloatTol) : ~0ULL;
}
std::string formatF1(double value) { return formatReal(value, kDoubleTol, false, 1); }
std::string formatF1(float value) { return formatReal(value, kFloatTol, false, 1); }

}  // namespace sky
