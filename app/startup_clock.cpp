#include "app/startup_clock.h"

#include <chrono>

#include "engine/core/log.h"

namespace app {
namespace {

std::chrono::steady_clock::time_point& started() {
    static std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
    return at;
}

}  // namespace

void startStartupClock() { (void)started(); }

void startupStep(std::string_view step) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started()).count();
    sky::logDebug("start +{:.1f} ms: {}", ms, step);
}

}  // namespace app
