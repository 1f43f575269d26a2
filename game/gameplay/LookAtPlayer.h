#pragma once
// A story level's mission marker: it turns toward whatever the cameras follow, shrinks as the pilot
// walks up, and within reach on foot arms the "Mission" button for its level. Far from the pilot it
// places the plane parked beside it again when that plane was taken away.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/template.h"

namespace sky {
class TextMesh;
}

class LookAtPlayer : public sky::Component {
    SKY_COMPONENT(LookAtPlayer)
public:
    /// Nearer than this (units) the marker arms its mission.
    static constexpr float kArmDistance = 28.0f;
    /// From this distance in the marker shrinks, down to kMinScale.
    static constexpr float kScaleDistance = 35.0f;
    static constexpr float kMinScale = 0.3f;
    /// At least this far away the parked plane may be placed again.
    static constexpr float kRespawnDistance = 100.0f;
    /// Most degrees the marker turns per frame.
    static constexpr float kTurnPerFrame = 4.0f;
    /// Facing the target this closely (degrees) the marker keeps its pose: every marker would
    /// otherwise move its whole subtree by a hair each frame as a plane flies.
    static constexpr float kFacingTolerance = 0.25f;

    sky::Ref<sky::TextMesh> text;  // the label over the marker
    std::string task;          // shown on the label when near
    int levelNum = 0;
    sky::Template prePositionedPlane;
    glm::vec3 planePos{0.0f};
    glm::vec3 planeRot{0.0f};
    sky::Ref<sky::Object> thisPlane;
    bool spawnOnce = false;

    void onFrame() override;
    void describe(sky::Describer& d) override;

private:
    void placePlane();
    sky::Ref<sky::Object> planeClone;
    // The metres the label last showed (none while it shows the task): the distance is written
    // again only when its shown digits change.
    unsigned long long shownMetres_ = kNoMetres;
    static constexpr unsigned long long kNoMetres = ~0ULL - 1;
};
