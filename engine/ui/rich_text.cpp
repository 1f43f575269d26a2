#include "engine/ui/rich_text.h"

#include <array>

namespace sky {
namespace {

// Runs [0, n) of `runs` are the ones made so far; those past n are old ones whose strings are
// reused, so that parsing a label again allocates nothing once its runs have grown to size.
void append(std::vector<TextRun>& runs, std::size_t& n, std::string_view s, Color c) {
    if (s.empty()) return;
    if (n > 0 && runs[n - 1].color == c) {
        runs[n - 1].text += s;
        return;
    }
    if (n == runs.size()) runs.emplace_back();
    runs[n].text.assign(s);
    runs[n].color = c;
    ++n;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    parseRichText(text, base, runs);
    return runs;
}

void parseRichText(std::string_view text, Color base, std::vector<TextRun>& runs) {
    std::size_t n = 0;
    // The open colours; a fixed stack covers any sane nesting without allocating, deeper tags spill.
    std::array<Color, 8> inline_{};
    std::vector<Color> spill;
    std::size_t depth = 0;
    const auto push = [&](Color c) {
        if (depth < inline_.size()) inline_[depth] = c;
        else spill.push_back(c);
        ++depth;
    };
    const auto top = [&] { return depth <= inline_.size() ? inline_[depth - 1] : spill.back(); };
    const auto pop = [&] {
        if (depth > inline_.size()) spill.pop_back();
        --depth;
    };
    push(base);
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') { ++i; continue; }
        const std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) break;  // no tag can start here or later
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool consumed = false;
        if (tag.starts_with("color=")) {
            if (auto c = parseColor(unquote(tag.substr(6)))) {
                append(runs, n, text.substr(literalStart, i - literalStart), top());
                push(*c);
                consumed = true;
            }
        } else if (tag == "/color" && depth > 1) {
            append(runs, n, text.substr(literalStart, i - literalStart), top());
            pop();
            consumed = true;
        }
        if (consumed) {
            i = close + 1;
            literalStart = i;
        } else {
            ++i;  // the '<' is plain text; a real tag may start inside the brackets
        }
    }
    append(runs, n, text.substr(literalStart), top());
    runs.resize(n);
}

void textRuns(std::string_view text, Color base, bool rich, std::vector<TextRun>& runs) {
    if (rich) {
        parseRichText(text, base, runs);
        return;
    }
    runs.resize(text.empty() ? 0 : 1);
    if (!runs.empty()) {
        runs[0].text.assign(text);
        runs[0].color = base;
    }
}

std::string stripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : parseRichText(text, Color(1.0f))) out += r.text;
    return out;
}

}  // namespace sky
