#pragma once
// The number formats the game shows on screen: "n0" for coins (thousands separators), "f0" for
// speeds, altitudes and rewards, "f1" for distances in km. All round half away from zero on the
// decimal value, so 2.25 shows as "2.3" even though its binary neighbour is 2.2499999…; a value
// that rounds to zero never shows a minus sign.
#include <concepts>
#include <string>
#include <type_traits>

namespace sky {

namespace detail {
/// Digits of `magnitude` with an optional sign, separators and `decimals` zeros after a point.
std::string formatWhole(bool negative, unsigned long long magnitude, bool separators, int decimals);
/// formatWhole for any integer type, the most negative value included.
template <std::integral T>
std::string formatInteger(T v, bool separators, int decimals) {
    if constexpr (std::is_signed_v<T>) {
        const auto wide = static_cast<long long>(v);
        // Negate in unsigned arithmetic so the most negative value does not overflow.
        const auto magnitude = wide < 0 ? 0ULL - static_cast<unsigned long long>(wide)
                                        : static_cast<unsigned long long>(wide);
        return formatWhole(wide < 0, magnitude, separators, decimals);
    } else {
        return formatWhole(false, static_cast<unsigned long long>(v), separators, decimals);
    }
}
}  // namespace detail

/// Whole number, "," separators, half away from zero (-1234.5 → "-1,235"); NaN/±inf → "NaN"/"Infinity"/"-Infinity".
std::string formatN0(double value);
/// formatN0 for a float; the tolerance at .5 matches float precision.
std::string formatN0(float value);
/// formatN0 for an integer, exact for every 64-bit value.
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string formatN0(T value) {
    return detail::formatInteger(value, true, 0);
}

/// Whole number, no separators, half away from zero (-2.5 → "-3"); NaN/±inf → "NaN"/"Infinity"/"-Infinity".
std::string formatF0(double value);
/// formatF0 for a float; the tolerance at .5 matches float precision.
std::string formatF0(float value);
/// The digits formatF0 shows for `value` as a number, its sign apart (all ones for NaN, infinities
/// and values beyond 2^53): a label can be rewritten only when what it shows changes.
unsigned long long shownWholeF0(float value);
/// formatF0 for an integer, exact for every 64-bit value.
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string formatF0(T value) {
    return detail::formatInteger(value, false, 0);
}

/// One decimal, no separators, half away from zero (2.25 → "2.3", -0.04 → "0.0"); NaN/±inf as formatN0.
std::string formatF1(double value);
/// formatF1 for a float; the tolerance at .5 matches float precision.
std::string formatF1(float value);
/// formatF1 for an integer (always ".0"), exact for every 64-bit value.
template <std::integral T>
    requires(!std::same_as<T, bool>)
std::string formatF1(T value) {
    return detail::formatInteger(value, false, 1);
}

}  // namespace sky
