#pragma once
// The automation script: one command a line, '#' comments, "double quotes" for words with spaces
// (\n, \" and \\ inside them). Each line is parsed once into a command: the verb table checks its
// shape and converts its numbers, so running it needs no parsing.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class ScriptRunner;
struct ScriptCommand;

/// Limits a script may not pass: each wait is bounded in game time and in frames, so no run
/// silently takes hours whatever the frame time.
inline constexpr double kMaxWaitSeconds = 3600.0;  // an hour of game time, more than any level lasts
inline constexpr long long kMaxFrames = 216000;    // an hour at 60 frames a second
inline constexpr int kMaxScriptFingers = 10;        // `touch` fingers, numbered from 1

/// One verb of the language: its name, the shape check (which fills the command's parsed fields,
/// or says why the line is malformed) and what runs it.
struct VerbEntry {
    std::string_view name;
    std::string (*check)(ScriptCommand& c);
    std::string (ScriptRunner::*run)(const ScriptCommand& c);
};

/// What an `expect` looks at.
enum class Subject { Field, Text, Active, Exists, Pref, Scene, Distance };

struct ScriptCommand {
    int line = 0;                    // 1-based line in the script
    std::string text;                // the line as written (for messages)
    std::string verb;
    std::vector<std::string> args;
    const VerbEntry* entry = nullptr;  // the verb's row
    // Filled by the shape check.
    double number[3] = {0.0, 0.0, 0.0};  // wait seconds, frames, slider value, stick x y, scene index,
                                         // metres, touch finger x y
    Subject subject = Subject::Field;
    std::string op;                  // an expect's comparison
    bool flag = false;               // key: down; expect exists: the expected answer
};

/// Splits a line into words; quotes group words and are removed, escapes are resolved, and an
/// unquoted '#' ends the line. `commentAt` receives where the comment starts (or the line's
/// length). "" or why the line is malformed (an unterminated quote, an unknown escape).
std::string tokenize(std::string_view line, std::vector<std::string>& out, std::size_t* commentAt = nullptr);

/// Reads a whole number / a finite number; false when `s` is not exactly one.
bool parseWhole(std::string_view s, long long& out);
bool parseFinite(std::string_view s, double& out);

/// Parses a whole script. On a malformed line returns nullopt and sets `error` to
/// "line N: why". Only the shape of each command is checked here, not whether paths exist.
std::optional<std::vector<ScriptCommand>> parseScript(std::string_view source, std::string& error);

/// The verb table (defined with the runner, whose handlers it names).
std::span<const VerbEntry> scriptVerbs();

}  // namespace app
