#pragma once
// A parked plane: while the pilot walks within 15 units of it, the free-flight panel offers this
// plane; walking away closes the pop-up again. Checked twice a second.
#include <string>

#include "engine/core/object.h"

class CheckDistancce : public sky::Component {
    SKY_COMPONENT(CheckDistancce)
public:
    /// The pilot this near (units) or nearer gets the offer.
    static constexpr float kOfferDistance = 15.0f;
    /// Seconds between two checks.
    static constexpr float kCheckSeconds = 0.5f;

    /// `PlaneName`: the name the free-flight panel shows.
    explicit CheckDistancce(std::string PlaneName = {}) : PlaneName(std::move(PlaneName)) {}

    float dummyPlaneCamDistance = 0.0f;
    float dummyPlaneCamMinDis = 0.0f;
    float dummyPlaneCamMaxDis = 0.0f;
    int planeNum = 0;

    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    std::string PlaneName;
    float time = 0.0f;
    bool playerGotAway = false;
};
