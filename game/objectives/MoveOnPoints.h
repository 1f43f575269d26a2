#pragma once
// Walks the pilot around a car to its boarding point: from the nearest walking point toward the
// nearer end of the list, then to the destination, where the boarding begins. Heights never
// matter: the walker stays at its own height.
#include <vector>

#include "engine/core/object.h"

class MoveOnPoints : public sky::Component {
    SKY_COMPONENT(MoveOnPoints)
public:
    /// Most degrees the walker turns per frame.
    static constexpr float kTurnPerFrame = 4.0f;
    /// Squared horizontal distance under which the walker is at a point (1 cm): a walker riding a
    /// car that settles on its springs, a few hundred metres from the origin, never lands closer
    /// in float arithmetic.
    static constexpr float kAtPointSq = 1e-4f;

    std::vector<sky::Ref<sky::Object>> points;
    sky::Ref<sky::Object> target;
    sky::Ref<sky::Object> destination;
    float speed = 1.0f;
    bool startMoving = false;
    sky::Ref<sky::Object> closestNode;
    int index = 0;
    std::vector<sky::Ref<sky::Object>> shortestPathNodes;
    int listIndex = 0;

    /// Starts the walk to the boarding point.
    void move();

    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    bool at(const sky::Object& point) const;
    bool loggedBad_ = false;
};
