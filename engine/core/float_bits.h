#pragma once
// A float's bits, for comparing or sorting bit for bit (libc++ 13, the browser build's, has no
// std::bit_cast).
#include <cstdint>
#include <cstring>

namespace sky {

inline std::uint32_t floatBits(float f) {
    static_assert(sizeof(float) == sizeof(std::uint32_t));
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace sky
