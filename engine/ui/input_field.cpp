/*
 * Edits one line of UTF-8 text by code point. Each edit decodes text_ into code points, changes
 * that copy at caret_ and anchor_, encodes it back and calls changed(), which refreshes the
 * visuals before the listeners run. Caret and anchor count code points, not bytes, so they index
 * the decoded string only. Typing and deleting need focus, which focus() takes and endEdit() gives
 * up, while setText() works at any time.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace sky {
namespace {

// Minimal UTF-8 <-> code points; a malformed byte becomes U+FFFD so nothing is lost silently.
std::u32string decode(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that can't start one.
        // For example C3 A9 has length 2 and yields (3 << 6) | 0x29 = U+00E9.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            ok = (cb >> 6) == 2;
            c = (c << 6) | (cb & 0x3F);
        }
        // Only one byte is skipped after a failure, so a valid character right behind a broken
        // sequence is still read.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

// The text goes through decode and encode first, so malformed bytes are stored as U+FFFD.
// contentType and characterLimit aren't applied here; they govern typing.
void InputField::setText(std::string s) {
    const std::u32string cps = decode(s);
    std::string clean = encode(cps);
    caret_ = anchor_ = static_cast<int>(cps.size());
    // Equal text fires no event, so a handler that sets the same text again doesn't loop.
    if (clean == text_) {
        updateVisuals();
        return;
    }
    text_ = std::move(clean);
    changed();
}

int InputField::length() const { return static_cast<int>(decode(text_).size()); }

void InputField::setCaret(int cp) { caret_ = anchor_ = std::clamp(cp, 0, length()); }

void InputField::moveCaretTo(int cp, bool extend) {
    caret_ = std::clamp(cp, 0, length());
    if (!extend) anchor_ = caret_;
}

// With [1, 4) selected, a plain step left lands on 1 and a step right on 4, whatever the size of
// delta.
void InputField::moveCaret(int delta, bool extend) {
    if (!extend && hasSelection()) {
        setCaret(delta < 0 ? selectionStart() : selectionEnd());
        return;
    }
    moveCaretTo(caret_ + delta, extend);
}

void InputField::selectAll() {
    anchor_ = 0;
    caret_ = length();
}

int InputField::selectionStart() const { return std::min(anchor_, caret_); }
int InputField::selectionEnd() const { return std::max(anchor_, caret_); }

// Works on the caller's decoded copy and leaves text_ alone, but it does collapse caret_ and
// anchor_, even when it returns false. A caller that drops its copy must put them back.
bool InputField::eraseSelection(std::u32string& cur) {
    const int n = static_cast<int>(cur.size());
    const int a = std::clamp(selectionStart(), 0, n), b = std::clamp(selectionEnd(), 0, n);
    caret_ = anchor_ = a;
    if (a == b) return false;
    cur.erase(cur.begin() + a, cur.begin() + b);
    return true;
}

void InputField::focus() {
    if (focused_) return;
    // Set before the UI system is told, so a nested focus() returns at once.
    focused_ = true;
    setCaret(length());
    if (auto* ui = world().system<UiSystem>()) ui->setFocus(this);
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared first, so a call that comes back here from clearFocus or a handler can't fire
    // onEndEdit twice.
    focused_ = false;
    if (auto* ui = world().system<UiSystem>()) ui->clearFocus(this);
    onEndEdit.invoke(text_);
}

// Judges one character against the text as it would stand just before the insertion at index `at`.
bool InputField::accepts(char32_t c, const std::u32string& cur, int at) const {
    if (c < 0x20 || c == 0x7F) return false;
    if (characterLimit > 0 && static_cast<int>(cur.size()) >= characterLimit) return false;
    const bool digit = c >= U'0' && c <= U'9';
    switch (contentType) {
        // A minus is taken only at the very start and only once: "-" fits before "12" but not
        // after the 1.
        case ContentType::IntegerNumber: return digit || (c == U'-' && at == 0 && cur.find(U'-') == std::u32string::npos);
        case ContentType::DecimalNumber:
            return digit || (c == U'-' && at == 0 && cur.find(U'-') == std::u32string::npos) ||
                   (c == U'.' && cur.find(U'.') == std::u32string::npos);
        case ContentType::Alphanumeric: return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        case ContentType::Pin: return digit;
        default: return true;
    }
}

void InputField::insert(std::string_view utf8) {
    if (!focused_) return;
    std::u32string typed;
    bool submit = false;
    for (char32_t c : decode(utf8)) {
        // Whatever follows the newline is dropped: "ab\ncd" inserts "ab" and submits.
        if (c == U'\n' || c == U'\r') { submit = true; break; }
        typed.push_back(c);
    }
    const std::u32string before = decode(text_);
    // Typing replaces the selection once a character is taken; refused ones leave it selected.
    std::u32string cur = before;
    const int keepCaret = caret_, keepAnchor = anchor_;
    // Erasing before the checks frees room under characterLimit. With "hello", a limit of 5 and
    // [1, 4) selected, typing X works on "ho" and gives "hXo" with the caret at 2.
    eraseSelection(cur);
    int at = caret_, added = 0;
    for (char32_t c : typed) {
        if (!accepts(c, cur, at)) continue;
        cur.insert(cur.begin() + at, c);
        ++at;
        ++added;
    }
    if (added > 0) {
        caret_ = anchor_ = at;
        text_ = encode(cur);
        changed();
    } else {
        // text_ was never written, so restoring the two indices is enough to bring the selection
        // back.
        caret_ = keepCaret;
        anchor_ = keepAnchor;
    }
    if (submit) endEdit();
}

void InputField::backspace() {
    if (!focused_) return;
    std::u32string cur = decode(text_);
    if (!eraseSelection(cur)) {
        if (caret_ <= 0) return;
        cur.erase(cur.begin() + (caret_ - 1));
        // The caret steps back with the removed code point; deleteForward() leaves it in place
        // because the text closes up from the right.
        caret_ = anchor_ = caret_ - 1;
    }
    text_ = encode(cur);
    changed();
}

void InputField::deleteForward() {
    if (!focused_) return;
    std::u32string cur = decode(text_);
    if (!eraseSelection(cur)) {
        if (caret_ >= static_cast<int>(cur.size())) return;
        cur.erase(cur.begin() + caret_);
    }
    text_ = encode(cur);
    changed();
}

// Goes through insert() one character at a time, so onValueChanged fires after each accepted one,
// as with real typing.
bool InputField::type(std::string_view utf8, std::string* why) {
    if (!usable(why)) return false;
    focus();
    for (char32_t c : decode(utf8)) {
        if (!focused_) break;  // a newline (or a handler) ended the edit
        insert(encode(std::u32string(1, c)));
    }
    endEdit();
    return true;
}

unsigned InputField::pointerMask() const { return Selectable::pointerMask() | pointerBit(PointerEventKind::Click); }

// A tap on a field that already has focus leaves caret and selection alone, since focus() returns
// early.
void InputField::onPointerClick(const PointerEventData&) {
    if (interactable) focus();
}

// Normalises the initial text as setText() does, but without firing onValueChanged.
void InputField::onCreate() {
    text_ = encode(decode(text_));
    updateVisuals();
}

// A field that is switched off while being edited still reports its text through onEndEdit.
void InputField::onDeactivate() {
    Selectable::onDeactivate();
    endEdit();
}

// Visuals come first, so listeners see the Text and the placeholder already in step with text_.
void InputField::changed() {
    updateVisuals();
    onValueChanged.invoke(text_);
}

void InputField::updateVisuals() {
    if (auto* t = textComponent.get()) {
        t->richText = false;  // what the player typed is shown as typed
        t->text = text_;
    }
    if (auto* p = placeholder.get()) p->setActive(text_.empty());
}

void InputField::describe(Describer& d) {
    describeSelectable(d);
    d.field("text", text_);
    d.field("characterLimit", characterLimit);
    d.computed("caret", [this] { return caret_; });
    d.computed("selectionStart", [this] { return selectionStart(); });
    d.computed("selectionEnd", [this] { return selectionEnd(); });
    d.op("SelectAll", &InputField::selectAll);
}

}  // namespace sky
