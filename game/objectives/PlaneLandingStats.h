#pragma once
// Per story level, the framing camera's values of the landing cinematic and the passenger
// walk-off. On the GameManager's object; row i belongs to story level index i.
#include <vector>

#include "engine/core/object.h"

class PlaneLandingStats : public sky::Component {
    SKY_COMPONENT(PlaneLandingStats)
public:
    class levelLandingStats {
    public:
        float paddingDownVal = 0.0f;  // the framing camera's downward padding at the landing
        float camPos1 = 0.0f;         // its yaw at the landing
        float camPos2 = 0.0f;         // its yaw while the passenger walks off
    };
    std::vector<levelLandingStats> landingStats;

    /// Row `level`; nullptr (the first time with a content error logged) when there is none.
    const levelLandingStats* row(int level);

private:
    bool loggedMissing_ = false;
};
