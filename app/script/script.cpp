#include "app/script/script.h"

#include <charconv>
#include <map>
#include <sstream>

namespace app {

bool tokenize(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            const auto end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

namespace {

bool isNumber(const std::string& s) {
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    return ec == std::errc() && p == s.data() + s.size();
}

bool isOp(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

bool isMember(const std::string& s) {
    const auto dot = s.find('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < s.size();
}

// Checks the argument shape of one command; returns why it is malformed, or "".
std::string checkShape(const ScriptCommand& c) {
    const auto& a = c.args;
    const std::size_t n = a.size();
    const std::string& v = c.verb;
    if (v == "wait") return n == 1 && isNumber(a[0]) && std::stod(a[0]) >= 0 ? "" : "wait takes SECONDS";
    if (v == "frames") {
        int f = 0;
        auto [p, ec] = n == 1 ? std::from_chars(a[0].data(), a[0].data() + a[0].size(), f) : std::from_chars_result{};
        return n == 1 && ec == std::errc() && p == a[0].data() + a[0].size() && f >= 0 ? "" : "frames takes a whole number N";
    }
    if (v == "click" || v == "down" || v == "up") return n == 1 ? "" : v + " takes PATH";
    if (v == "slider") return n == 2 && isNumber(a[1]) ? "" : "slider takes PATH VALUE";
    if (v == "stick") return n == 2 && isNumber(a[0]) && isNumber(a[1]) ? "" : "stick takes X Y";
    if (v == "key") return n == 2 && (a[1] == "down" || a[1] == "up") ? "" : "key takes NAME down|up";
    if (v == "type") return n == 2 ? "" : "type takes PATH TEXT";
    if (v == "call") return n >= 2 && isMember(a[1]) ? "" : "call takes PATH COMPONENT.OPERATION [ARGS...]";
    if (v == "set") return n == 3 && isMember(a[1]) ? "" : "set takes PATH COMPONENT.FIELD VALUE";
    if (v == "expect") {
        if (n != 4 || !isOp(a[2])) return "expect takes PATH COMPONENT.FIELD|text|active OP VALUE, or pref KEY OP VALUE";
        if (a[0] == "pref" || a[1] == "text" || a[1] == "active" || isMember(a[1])) return "";
        return "expect needs COMPONENT.FIELD, text or active after the path";
    }
    if (v == "dump") return n <= 1 ? "" : "dump takes at most one PATH";
    if (v == "autopilot") {
        if (n >= 1 && (a[0] == "takeoff" || a[0] == "circuit" || a[0] == "off")) return n == 1 ? "" : "autopilot " + a[0] + " takes no path";
        if (n == 2 && a[0] == "fly-to") return "";
        return "autopilot takes takeoff, fly-to PATH, circuit or off";
    }
    if (v == "quit") return n == 0 ? "" : "quit takes nothing";
    return "unknown command '" + v + "'";
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& source, std::string& error) {
    std::vector<ScriptCommand> out;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string body = line;
        // A '#' outside quotes starts a comment.
        bool quoted = false;
        for (std::size_t i = 0; i < body.size(); ++i) {
            if (body[i] == '"') quoted = !quoted;
            else if (body[i] == '#' && !quoted) { body.resize(i); break; }
        }
        std::vector<std::string> words;
        if (!tokenize(body, words)) {
            error = "line " + std::to_string(number) + ": unterminated quote";
            return std::nullopt;
        }
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = number;
        c.text = body;
        while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\r')) c.text.pop_back();
        c.verb = words[0];
        c.args.assign(words.begin() + 1, words.end());
        if (auto why = checkShape(c); !why.empty()) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace app
