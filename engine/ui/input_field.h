#pragma once
// InputField: a single line of text the player types into. A tap focuses it; typed characters go
// in at the caret, replacing the selection; losing focus ends the edit and fires onEndEdit.
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace sky {

class Text;
class Object;

class InputField : public Selectable {
    SKY_COMPONENT(InputField)
public:
    /// Pin: digits only (an age, a code).
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Pin };

    /// Which characters typing accepts (Standard: any printable one).
    ContentType contentType = ContentType::Standard;
    /// Most characters (code points) the field takes; 0 for no limit.
    int characterLimit = 0;
    /// The Text that shows the content (kept in step; its rich text is turned off).
    Ref<Text> textComponent;
    /// Shown while the content is empty.
    Ref<Object> placeholder;
    /// Fired with the whole text after each change.
    UiEvent<std::string> onValueChanged;
    /// Fired with the text when an edit ends (focus lost, or submitted).
    UiEvent<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    /// Replaces the content (caret to the end); fires onValueChanged when it changes.
    void setText(std::string s);
    /// Caret position in code points from the start.
    int caret() const { return caret_; }
    /// Puts the caret at `codePoint` (clamped), selecting nothing.
    void setCaret(int codePoint);
    /// Moves the caret to `codePoint` (clamped); `extend` keeps the selection's other end where
    /// it was, so the selection grows or shrinks (shift + arrow keys).
    void moveCaretTo(int codePoint, bool extend);
    /// Moves the caret by `delta` code points; without `extend` a selection collapses to its
    /// side instead.
    void moveCaret(int delta, bool extend);
    /// Selects the whole text, the caret at its end.
    void selectAll();
    /// The selected code points [start, end) (start == end: nothing selected).
    int selectionStart() const;
    int selectionEnd() const;
    bool hasSelection() const { return anchor_ != caret_; }
    /// Length of the text in code points.
    int length() const;

    bool isFocused() const { return focused_; }
    /// Starts editing (the UI system unfocuses any other field).
    void focus();
    /// Ends editing and fires onEndEdit (nothing when not focused).
    void endEdit();
    /// Inserts UTF-8 text at the caret, dropping characters the content type or the limit
    /// refuses and control characters; a newline ends the edit. Only while focused.
    void insert(std::string_view utf8);
    /// Deletes the selection, or else the code point before / after the caret (while focused).
    void backspace();
    void deleteForward();

    /// Types `utf8` as a player would: focus, each character, then end the edit. False with the
    /// reason when the field is inactive, disabled or not interactable.
    bool type(std::string_view utf8, std::string* why = nullptr);

    unsigned pointerMask() const override;
    void onPointerClick(const PointerEventData& e) override;
    void onCreate() override;
    void onDeactivate() override;
    void describe(Describer& d) override;

private:
    bool accepts(char32_t c, const std::u32string& current, int at) const;
    void changed();
    void updateVisuals();
    // Removes the selection from `cur` (caret to its start); false when nothing was selected.
    bool eraseSelection(std::u32string& cur);
    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;  // the selection's fixed end (== caret_ when nothing is selected)
    bool focused_ = false;
};

}  // namespace sky
