/*
 * Looks up a level's rules and resolves their references against the GameManager.
 */
#include "game/gameplay/StoryLevelRules.h"

#include "game/gameplay/GameManager.h"

// A named field wins even when it holds null; own is no fallback then.
sky::Object* StoryObject::get(const GameManager& gm) const { return field ? (gm.*field).get() : own.get(); }

float StoryLevelRules::secondsAllowed(const GameManager& gm) const { return timeLimitField ? gm.*timeLimitField : timeLimit; }

// Indices outside the table get shared empty rules.
const StoryLevelRules& GameManager::storyRules(int level) const {
    static const StoryLevelRules kNone{};
    return level >= 0 && level < static_cast<int>(storyLevelRules.size()) ? storyLevelRules[static_cast<std::size_t>(level)]
                                                                           : kNone;
}
