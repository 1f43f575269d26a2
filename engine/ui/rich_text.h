#pragma once
// Rich-text colour tags: "<color=orange>Reduce</color> speed" is drawn as coloured runs. Only
// colour tags are markup; anything else in angle brackets is ordinary text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/color.h"

namespace sky {

/// A stretch of visible text drawn in one colour.
struct TextRun {
    std::string text;
    Color color{1.0f};
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits `text` into coloured runs. `<color=NAME>`, `<color=#RRGGBB[AA]>` (value optionally in
/// quotes) open a colour, `</color>` closes the innermost; tags nest. A tag that is malformed,
/// names an unknown colour, closes nothing or lacks its '>' stays literal text. A colour left
/// open runs to the end. Adjacent runs of one colour are merged; empty runs are dropped.
std::vector<TextRun> parseRichText(std::string_view text, Color base);
/// The same into `runs`, reusing its strings.
void parseRichText(std::string_view text, Color base, std::vector<TextRun>& runs);

/// The runs a text widget draws: parsed when `rich`, else all of `text` in `base` (none when empty).
void textRuns(std::string_view text, Color base, bool rich, std::vector<TextRun>& runs);

/// The runs of one text, parsed again only when its string, colour or rich-text switch changes.
class TextRunCache {
public:
    const std::vector<TextRun>& runs(std::string_view text, Color base, bool rich) {
        if (text_ != text || base_ != base || rich_ != rich) {
            text_ = text;
            base_ = base;
            rich_ = rich;
            textRuns(text, base, rich, runs_);
        }
        return runs_;
    }

private:
    std::string text_;
    Color base_{-1.0f};  // no real colour: the first call always parses
    bool rich_ = false;
    std::vector<TextRun> runs_;
};

/// The visible characters of `text` with its colour tags removed.
std::string stripRichText(std::string_view text);

}  // namespace sky
