// Editing a field as a player does from a keyboard: typed text and editing keys arrive through
// the input layer, the caret moves, Shift selects, typing and deleting replace the selection.
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace sky;
using uitest::UiFixture;

class TextEditing : public UiFixture {
protected:
    Object& fieldObj = widget("Name", {640, 600}, {300, 50});
    InputField& field = fieldObj.addComponent<InputField>();

    TextEditing() {
        field.textComponent = &world.createObject("Shown", &fieldObj).addComponent<Text>();
        field.setText("Skyport");
        tap({640, 600});
    }
    // One frame with `action` pressed (and Shift held when `shift`).
    void press(const char* action, bool shift = false) {
        world.input().setAction("Shift", shift);
        world.input().setAction(action, true);
        world.frame(1.0f / 60.0f);
        world.input().setAction(action, false);
        world.input().setAction("Shift", false);
        world.frame(1.0f / 60.0f);
    }
    void typeFrame(const char* text) {
        world.input().typed = text;
        world.frame(1.0f / 60.0f);
    }
};

TEST_F(TextEditing, TypedTextGoesInAtTheCaretAndTheKeysEdit) {
    ASSERT_TRUE(field.isFocused());
    EXPECT_TRUE(world.input().textInputWanted);
    EXPECT_GT(world.input().textInputRect.z, 0.0f);
    EXPECT_EQ(field.caret(), 7);
    press("CaretHome");
    typeFrame("My ");
    EXPECT_EQ(field.text(), "My Skyport");
    press("CaretEnd");
    press("Backspace");
    press("CaretLeft");
    press("Delete");
    EXPECT_EQ(field.text(), "My Skypo");
    press("Submit");
    EXPECT_FALSE(field.isFocused());
    world.frame(1.0f / 60.0f);
    EXPECT_FALSE(world.input().textInputWanted);
}

TEST_F(TextEditing, ShiftSelectsAndTypingReplacesTheSelection) {
    press("CaretLeft", true);
    press("CaretLeft", true);
    press("CaretLeft", true);
    EXPECT_EQ(field.selectionStart(), 4);
    EXPECT_EQ(field.selectionEnd(), 7);
    typeFrame("ing");
    EXPECT_EQ(field.text(), "Skyping");
    EXPECT_FALSE(field.hasSelection());

    press("SelectAll");
    press("CaretRight");  // an arrow without Shift collapses the selection to its end
    EXPECT_EQ(field.caret(), 7);
    EXPECT_FALSE(field.hasSelection());

    press("SelectAll");
    press("Backspace");
    EXPECT_EQ(field.text(), "");
}

TEST_F(TextEditing, RefusedCharactersKeepTheSelectionAndTheLimitCountsItFree) {
    field.contentType = InputField::ContentType::Pin;
    field.characterLimit = 3;
    field.setText("123");
    press("SelectAll");
    typeFrame("x");  // refused: nothing replaced
    EXPECT_EQ(field.text(), "123");
    EXPECT_TRUE(field.hasSelection());
    typeFrame("45");  // the selection makes room within the limit
    EXPECT_EQ(field.text(), "45");
}
