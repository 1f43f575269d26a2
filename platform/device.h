#pragma once
// What the game may ask about the device it runs on.

namespace sky {

/// True on iOS builds (the desktop and headless builds are not).
inline constexpr bool kIsIos = false;

/// Physical memory in megabytes; 0 when it cannot be read.
long long deviceMemoryMegabytes();

}  // namespace sky
