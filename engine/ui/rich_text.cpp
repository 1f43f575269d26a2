#include "engine/ui/rich_text.h"

namespace sky {
namespace {

void append(std::vector<TextRun>& runs, std::string_view s, Color c) {
    if (s.empty()) return;
    if (!runs.empty() && runs.back().color == c) runs.back().text += s;
    else runs.push_back({std::string(s), c});
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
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
                append(runs, text.substr(literalStart, i - literalStart), stack.back());
                stack.push_back(*c);
                consumed = true;
            }
        } else if (tag == "/color" && stack.size() > 1) {
            append(runs, text.substr(literalStart, i - literalStart), stack.back());
            stack.pop_back();
            consumed = true;
        }
        if (consumed) {
            i = close + 1;
            literalStart = i;
        } else {
            ++i;  // the '<' is plain text; a real tag may start inside the brackets
        }
    }
    append(runs, text.substr(literalStart), stack.back());
    return runs;
}

std::string stripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : parseRichText(text, Color(1.0f))) out += r.text;
    return out;
}

}  // namespace sky
