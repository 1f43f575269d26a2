/*
 * Hands a level's texts one at a time to showInstruction, with `a` as the cursor kept between
 * calls. levelInstructions finds the component through the GameManager's list of level markers.
 */
#include "game/characters/Instructions.h"

#include "engine/core/log.h"
#include "game/characters/ShowInstruction.h"
#include "game/gameplay/GameManager.h"

void Instructions::onCreate() {
    if (instructionsWithColor.size() < instructions.size())
        sky::logError("Instructions on {}: {} coloured texts for {} instructions (the plain text stands in)",
                      object().path(), instructionsWithColor.size(), instructions.size());
}

void Instructions::showNextInstruction() {
    // With three entries, `a` stops at 3 and later calls return here.
    if (a < 0 || a >= static_cast<int>(instructions.size())) return;
    const std::size_t i = static_cast<std::size_t>(a);
    // A missing coloured entry was reported on creation; the plain text is the best stand-in.
    showInstruction(instructions[i], i < instructionsWithColor.size() ? instructionsWithColor[i] : instructions[i]);
    // Moves on even when showInstruction found no line to write to, since it reports nothing back.
    a += 1;
}

void Instructions::describe(sky::Describer& d) {
    d.field("instructions", instructions);
    d.field("instructionsWithColor", instructionsWithColor);
    d.field("a", a);
    d.op("showNextInstruction", &Instructions::showNextInstruction);
    d.op("startInSys", &Instructions::startInSys);
}

Instructions* levelInstructions(int level) {
    const GameManager* gm = GameManager::instance.get();
    // No GameManager, a level outside the list and an empty slot all give null, so callers must
    // test the result.
    if (!gm || level < 0 || level >= static_cast<int>(gm->levelStartGO.size()) || !gm->levelStartGO[level]) return nullptr;
    return gm->levelStartGO[static_cast<std::size_t>(level)]->getComponent<Instructions>();
}
