/*
 * Checks how colour markup becomes runs of text that each carry one colour. A table feeds strings
 * to parseRichText with white as the base colour and compares whole run lists, so text, colour and
 * run boundaries must all match. A second test goes through Text, whose displayed string and runs
 * follow its current text and richText flag.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"

using namespace sky;

namespace {
const Color W{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kOrange{1, 165 / 255.0f, 0, 1};
const Color kGreenHex{0x15 / 255.0f, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
// Alpha comes from the last two of eight hex digits: 0x80 is 128, and 128 / 255 is about 0.5.
const Color kHalf{1, 0, 0, 0x80 / 255.0f};
}  // namespace

TEST(RichText, ParsesColourTagsIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {{"plain", W}}},
        {"", {}},
        {"use <color=orange>brake</color> button", {{"use ", W}, {"brake", kOrange}, {" button", W}}},
        {"<color=red>a</color><color=red>b</color>", {{"ab", kRed}}},  // same colour merges
        {"<color=#15FF00>Go</color>", {{"Go", kGreenHex}}},
        {"<color=#15ff00>Go</color>", {{"Go", kGreenHex}}},
        {"<color=#FF000080>x</color>", {{"x", kHalf}}},
        {"<color=\"red\">q</color>", {{"q", kRed}}},
        {"<color=ORANGE>o</color>", {{"o", kOrange}}},
        // Nested: the inner colour wins until its close, then the outer comes back.
        {"<color=red>a<color=blue>b</color>c</color>d", {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", W}}},
        // Left open: runs to the end.
        {"x<color=red>rest", {{"x", W}, {"rest", kRed}}},
        // Malformed or unknown: literal.
        {"<color=notacolor>z</color>", {{"<color=notacolor>z</color>", W}}},
        {"<color=>z", {{"<color=>z", W}}},
        {"<color=#12345>z", {{"<color=#12345>z", W}}},
        {"<colour=red>z", {{"<colour=red>z", W}}},
        {"a</color>b", {{"a</color>b", W}}},  // closes nothing
        {"<color=red", {{"<color=red", W}}},  // no '>'
        {"<color=red>a</color", {{"a</color", kRed}}},
        {"1 < 2 <color=red>x</color>", {{"1 < 2 ", W}, {"x", kRed}}},
        {"<<color=red>x</color>", {{"<", W}, {"x", kRed}}},
        {"<b>bold</b>", {{"<b>bold</b>", W}}},  // only colour tags are markup
    };
    // One line checks every row, so the source string is printed to tell which one failed.
    for (const auto& c : cases) EXPECT_EQ(parseRichText(c.text, W), c.runs) << c.text;
}

TEST(RichText, TextShowsTagsLiterallyWithRichTextOff) {
    Text t("<color=red>Yes</color>");
    EXPECT_EQ(t.displayText(), "Yes");
    // Stops the test here unless there is exactly one run, since the next line indexes it.
    ASSERT_EQ(t.runs().size(), 1u);
    EXPECT_EQ(t.runs()[0].color, kRed);
    t.richText = false;
    EXPECT_EQ(t.displayText(), "<color=red>Yes</color>");
    t.richText = true;
    t.text = "No";  // the cache follows the text
    EXPECT_EQ(t.displayText(), "No");
    // Three hex digits also make a valid colour tag, whereas the five in the table above stay
    // literal.
    EXPECT_EQ(stripRichText("a<color=#FFF>b</color>"), "ab");
}
