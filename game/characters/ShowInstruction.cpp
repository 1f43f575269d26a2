/*
 * Follows the links from MenuScript to the instruction line's TypingEffect and hands it the
 * message, or gives up if a link is missing.
 */
#include "game/characters/ShowInstruction.h"

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/characters/TypingEffect.h"
#include "game/menus/MenuScript.h"

void showInstruction(const std::string& plain, const std::string& coloured) {
    MenuScript* menu = MenuScript::instance.get();
    sky::Text* line = menu ? menu->insText.get() : nullptr;
    auto* typing = line ? line->getComponent<TypingEffect>() : nullptr;
    if (!typing) {
        static bool warned = false;  // a content error, said once, not every message
        if (!std::exchange(warned, true))
            sky::logError("showInstruction: the scene has no instruction line with a TypingEffect (\"{}\" not shown)", plain);
        return;
    }
    line->text.clear();
    // The box must open before startTyping, which returns at once while its object is inactive in
    // the hierarchy.
    if (sky::Object* box = line->object().parent()) box->setActive(true);
    // Both texts are set first because the new run types from `story`.
    typing->story = plain;
    typing->instructionFull = coloured;
    typing->startTyping();
}
