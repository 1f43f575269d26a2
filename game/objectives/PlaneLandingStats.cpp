/*
 * Looks up a level's row with a bounds check; the returned pointer aims into landingStats, so
 * resizing that vector invalidates it.
 */
#include "game/objectives/PlaneLandingStats.h"

#include <string>

#include "game/objectives/objective_rules.h"

const PlaneLandingStats::levelLandingStats* PlaneLandingStats::row(int level) {
    if (level >= 0 && level < static_cast<int>(landingStats.size())) return &landingStats[static_cast<std::size_t>(level)];
    objectives::contentErrorOnce(loggedMissing_, object(), "landingStats has no row " + std::to_string(level));
    return nullptr;
}
