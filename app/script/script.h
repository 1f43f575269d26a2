#pragma once
// The automation script: one command a line, '#' comments, "double quotes" for words with spaces.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    int line = 0;                    // 1-based line in the script
    std::string text;                // the line as written (for messages)
    std::string verb;
    std::vector<std::string> args;
};

/// Splits a line into words; quotes group words and are removed. False on an unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& out);

/// Parses a whole script. On a malformed line returns nullopt and sets `error` to
/// "line N: why". Only the shape of each command is checked here, not whether paths exist.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& source, std::string& error);

}  // namespace app
