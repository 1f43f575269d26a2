/*
 * Logs each startup step with the time since one shared starting point, fixed by whichever public
 * function is called first, and current resident memory.
 */
#include "app/startup_clock.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/log.h"

namespace app {
namespace {

std::chrono::steady_clock::time_point& started() {
    static std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
    return at;
}

// Resident memory now, megabytes (0 where /proc is not there).
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    // atof skips the padding after the 6-character label and stops at the unit, so 51200 kB gives
    // 50.0.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

}  // namespace

void startStartupClock() { (void)started(); }

void startupStep(std::string_view step) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started()).count();
    sky::logDebug("start +{:.1f} ms ({:.0f} MB): {}", ms, residentMegabytes(), step);
}

}  // namespace app
