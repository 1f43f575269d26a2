#pragma once
// std::from_chars for integers and floating point on every standard library the game builds with:
// libc++ 13 (the browser build's) has no floating-point from_chars, so there the same contract
// (no leading spaces or '+', "0x" read as 0, out of range leaves the value alone) is met with strtod.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace sky {

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& out) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    if constexpr (std::is_floating_point_v<T>) {
        const char* p = first;
        if (p != last && *p == '-') ++p;
        if (p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '+') return {first, std::errc::invalid_argument};
        if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;  // the "0" alone
        const std::string text(first, last);
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - text.c_str());
        if ((errno == ERANGE && std::isinf(v)) || (std::isfinite(v) && std::isinf(static_cast<T>(v))))
            return {stop, std::errc::result_out_of_range};
        out = static_cast<T>(v);
        return {stop, std::errc()};
    } else
#endif
    {
        return std::from_chars(first, last, out);
    }
}

}  // namespace sky
