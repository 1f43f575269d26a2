#pragma once
// The edge of the flying area. The sea reaches well past it, so nothing odd lies beyond, but a
// plane that keeps going is met gracefully: past `warnRadius` (metres from `centre`, across the
// ground) `warning` shows, past `turnRadius` the plane is swung round toward the centre at
// `turnRate` (or faster, see widestTurn), keeping its speed and attitude, until it heads back inside. And no plane ever ends
// up under the world: a live plane whose body sinks more than `depthAllowance` below the sea
// (`seaLevel`) or below the island's ground where it stands has crashed.
#include <glm/glm.hpp>

#include "engine/core/object.h"

class WorldBounds : public sky::Component {
    SKY_COMPONENT(WorldBounds)
public:
    static inline sky::Ref<WorldBounds> instance;

    /// The middle of the flying area (x, z) and its two radii, metres.
    glm::vec2 centre{0.0f};
    float warnRadius = 6000.0f;
    float turnRadius = 6500.0f;
    /// How fast a plane past the turn radius is swung round: at least `turnRate` degrees a second,
    /// and fast enough that its turn is never wider than `widestTurn` metres across.
    float turnRate = 25.0f;
    float widestTurn = 800.0f;
    /// The sea's surface height, and the island's ground height and extent (x0, z0, x1, z1).
    float seaLevel = -1.0f;
    float groundLevel = 0.0f;
    glm::vec4 island{0.0f};
    float depthAllowance = 3.0f;
    /// Shown while the plane is past the warning radius (set in content).
    sky::Ref<sky::Object> warning;

    /// Whether the active plane is past the warning radius / being turned now.
    bool warned = false;
    bool turning = false;

    void onCreate() override;
    void onPhysicsStep() override;
    void onDestroy() override;
    void describe(sky::Describer& d) override;

private:
    void showWarning(bool on);
};
