/*
 * Routes each log line either to the innermost LogCapture or to stderr, and counts errors on the
 * way. Captures form a stack linked through previous_, with g_capture as its top, all in plain
 * globals without locking.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace sky {
namespace {
LogCapture* g_capture = nullptr;  // innermost capture; the logger is the engine's one global
LogLevel g_threshold = LogLevel::Info;
unsigned long long g_errors = 0;
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug: ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void logLine(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) ++g_errors;
    if (g_capture) {
        // The threshold is not applied to captures, so they also receive debug lines.
        g_capture->lines_.push_back({level, std::string(text)});
        return;
    }
    if (level < g_threshold) return;
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

unsigned long long errorsLogged() { return g_errors; }

void setLogThreshold(LogLevel level) { g_threshold = level; }

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
// Restoring previous_ is right only if captures end in reverse order of creation, as nested scopes
// ensure.
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

int LogCapture::count(LogLevel atLeast) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level >= atLeast;
    return n;
}

}  // namespace sky
