#pragma once
// A ring of a story level's checkpoint group: the rings must be flown through in order (their
// sibling order); a ring out of order fails the level. The last ring asks for a landing speed.
#include "engine/core/object.h"

class CheckPoint : public sky::Component {
    SKY_COMPONENT(CheckPoint)
public:
    /// Seconds between a missed ring and the failure panel.
    static constexpr float kMissedDelay = 2.5f;

    /// `lastCheckPoint`: the group's last ring.
    explicit CheckPoint(bool lastCheckPoint = false) : lastCheckPoint(lastCheckPoint) {}

    /// Hides the instruction box.
    void CloseIns();

    void onStart() override;
    void onTriggerEnter(sky::Collider& other) override;
    void describe(sky::Describer& d) override;

private:
    void passed();
    int index = 0;
    bool lastCheckPoint;
};
