/*
 * Turns script text into commands that are ready to run. parseScript cuts the source into lines,
 * has tokenize split each one into words, finds the first word in the table from scriptVerbs and
 * lets that row's check validate the arguments and fill the parsed fields. The first line that
 * fails ends the parse, so a caller gets the whole script or none of it.
 */
#include "app/script/script.h"

#include "engine/core/from_chars.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
// Counting '\r' as space lets a script with CRLF line ends parse like one with LF; '\n' is not
// needed, as parseScript has already cut there.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
}  // namespace

std::string tokenize(std::string_view line, std::vector<std::string>& out, std::size_t* commentAt) {
    out.clear();
    if (commentAt) *commentAt = line.size();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i >= line.size()) break;
        if (line[i] == '#') {
            if (commentAt) *commentAt = i;
            break;
        }
        std::string word;
        bool quoted = false;
        // A word runs to the next space or comment outside quotes; quotes may sit anywhere in it.
        while (i < line.size() && (quoted || (!isSpace(line[i]) && line[i] != '#'))) {
            const char c = line[i++];
            if (c == '"') {
                // A quote only switches the mode and does not end the word, so a"b c"d gives the
                // single word ab cd. Outside quotes a backslash is an ordinary character.
                quoted = !quoted;
            } else if (c == '\\' && quoted) {
                if (i >= line.size()) return "unterminated quote";
                const char e = line[i++];
                if (e == 'n') word += '\n';
                else if (e == '"' || e == '\\') word += e;
                else return std::string("unknown escape \\") + e + " (quoted words take \\n, \\\" and \\\\)";
            } else {
                word += c;
            }
        }
        if (quoted) return "unterminated quote";
        // Pushed even when empty, so "" counts as an argument.
        out.push_back(std::move(word));
        if (i < line.size() && line[i] == '#') {
            if (commentAt) *commentAt = i;
            break;
        }
    }
    return "";
}

bool parseWhole(std::string_view s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = sky::fromChars(s.data(), s.data() + s.size(), out);
    // A number followed by anything else leaves p short of the end, which is how "12x" is refused.
    return ec == std::errc() && p == s.data() + s.size();
}

bool parseFinite(std::string_view s, double& out) {
    if (s.empty()) return false;
    auto [p, ec] = sky::fromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

std::optional<std::vector<ScriptCommand>> parseScript(std::string_view source, std::string& error) {
    std::vector<ScriptCommand> out;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (!source.empty()) {
        ++number;
        const std::size_t eol = source.find('\n');
        const std::string_view line = source.substr(0, eol);
        // Without the npos case a last line lacking '\n' would never finish: npos + 1 wraps to 0
        // and the same text would be parsed again.
        source = eol == std::string_view::npos ? std::string_view() : source.substr(eol + 1);

        std::vector<std::string> words;
        std::size_t commentAt = 0;
        if (std::string why = tokenize(line, words, &commentAt); !why.empty()) return fail(why);
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = number;
        std::string_view text = line.substr(0, commentAt);
        while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
        while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
        c.text = std::string(text);
        c.verb = words[0];
        c.args.assign(words.begin() + 1, words.end());
        // The entry points into the static table, so it stays valid after parsing.
        for (const VerbEntry& v : scriptVerbs())
            if (v.name == c.verb) c.entry = &v;
        if (!c.entry) {
            std::string verbs;
            for (const VerbEntry& v : scriptVerbs()) verbs += (verbs.empty() ? "" : ", ") + std::string(v.name);
            return fail("unknown command '" + c.verb + "' (commands: " + verbs + ")");
        }
        if (std::string why = c.entry->check(c); !why.empty()) return fail(why);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace app
