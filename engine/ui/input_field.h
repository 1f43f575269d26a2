#pragma once
// InputField: a single line of text the player types into. A tap focuses it; typed characters go
// in at the caret; losing focus ends the edit and fires onEndEdit.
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
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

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
    void setCaret(int codePoint);

    bool isFocused() const { return focused_; }
    /// Starts editing (the UI system unfocuses any other field).
    void focus();
    /// Ends editing and fires onEndEdit (nothing when not focused).
    void endEdit();
    /// Inserts UTF-8 text at the caret, dropping characters the content type or the limit
    /// refuses and control characters; a newline ends the edit. Only while focused.
    void insert(std::string_view utf8);
    /// Deletes the code point before / after the caret (while focused).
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
    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace sky
