#pragma once
// The one way the game puts a message in front of the pilot: the shared instruction line
// (MenuScript::insText) is emptied, its box opened, and its TypingEffect types `plain` and then
// shows `coloured` (the same words with colour tags, e.g. "<color=orange>Reduce</color> speed").
// Closing the box again is the caller's business.
#include <string>

/// Shows a message on the instruction line. A scene without the line or its TypingEffect logs one
/// content error and shows nothing.
void showInstruction(const std::string& plain, const std::string& coloured);
