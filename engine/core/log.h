#pragma once
// The engine's one logger. Everything the engine and the game report goes through here, so a
// test can capture it (LogCapture) and a headless run can print it.
#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class LogLevel { Debug, Info, Warning, Error };

/// One logged line.
struct LogLine {
    LogLevel level;
    std::string text;
};

/// Sends one line to the current sink (stderr by default, or the innermost LogCapture).
void logLine(LogLevel level, std::string_view text);

/// Formats and logs one line; the format is checked at compile time.
template <class... A>
void log(LogLevel level, fmt::format_string<A...> f, A&&... args) {
    logLine(level, fmt::format(f, std::forward<A>(args)...));
}
template <class... A> void logDebug(fmt::format_string<A...> f, A&&... a) { log(LogLevel::Debug, f, std::forward<A>(a)...); }
template <class... A> void logInfo(fmt::format_string<A...> f, A&&... a) { log(LogLevel::Info, f, std::forward<A>(a)...); }
template <class... A> void logWarning(fmt::format_string<A...> f, A&&... a) { log(LogLevel::Warning, f, std::forward<A>(a)...); }
template <class... A> void logError(fmt::format_string<A...> f, A&&... a) { log(LogLevel::Error, f, std::forward<A>(a)...); }

/// Error lines logged so far in this process, captured or not: a caller tells whether a step
/// it ran reported an error by comparing the count before and after.
unsigned long long errorsLogged();

/// The lowest level printed to stderr when nothing captures (Info by default; Debug with --verbose).
void setLogThreshold(LogLevel level);

/// While alive, every line goes to this capture instead of stderr (captures nest; the newest wins).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines captured so far, oldest first.
    const std::vector<LogLine>& lines() const { return lines_; }
    /// True when some captured line contains `needle`.
    bool contains(std::string_view needle) const;
    /// Number of captured lines at `level` or above.
    int count(LogLevel atLeast = LogLevel::Warning) const;
    void clear() { lines_.clear(); }

private:
    friend void logLine(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

}  // namespace sky

/// Fail soft and loud: when `cond` is false, log "file:line: why" and return `ret` (omit for void).
#define SKY_CHECK(cond, why, ...)                                                             \
    do {                                                                                      \
        if (!(cond)) {                                                                        \
            ::sky::logError("{}:{}: {}", __FILE__, __LINE__, (why));                          \
            return __VA_ARGS__;                                                               \
        }                                                                                     \
    } while (0)
