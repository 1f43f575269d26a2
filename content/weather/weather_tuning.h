#pragma once
// The weather's designer numbers: where rain and snow fall, the night lamps and the ambience.
#include <glm/glm.hpp>

namespace content {

struct WeatherTuning {
    /// Rain and snow start anywhere in a box around the main camera (centre offset and size,
    /// metres), so the first drops are in view at once.
    glm::vec3 emitterOffset{0.0f, 8.0f, 0.0f};
    glm::vec3 emitterBox{50.0f, 22.0f, 50.0f};
    /// Rain's loudness under cloud.
    float rainVolume = 0.45f;

    // ---- night lamps (metres) ---------------------------------------------------------------
    /// Edge lights along both sides of the runway, this far apart and this far out from its edge.
    float runwayLightSpacing = 50.0f;
    float runwayLightOutset = 2.0f;
    float runwayLightSize = 1.0f;
    /// Threshold lights across each end: green where planes land, red at the far end.
    int thresholdLights = 10;
    /// Blue edge lights of the parallel taxiway.
    float taxiLightSpacing = 50.0f;
    float taxiLightSize = 0.5f;
    /// Lit windows on the buildings: window size, spacing along a wall, height as a share of the wall.
    glm::vec2 windowSize{2.2f, 1.4f};
    float windowSpacing = 4.5f;
    float windowHeight = 0.5f;
    /// Red lights on the hangars' roofs: size, and the dark pause between their double flashes.
    float obstructionLightSize = 0.9f;
    float obstructionPause = 1.2f;
    /// The terminal's radar: turn per frame (degrees about y), bar length, mast height.
    glm::vec3 radarTurn{0.0f, 3.0f, 0.0f};
    float radarBar = 6.0f;
    float radarMast = 3.0f;

    // ---- ambience ---------------------------------------------------------------------------
    /// The sea's ripples drift with the wind, texture offset per second.
    glm::vec2 seaDrift{0.012f, 0.006f};
    /// Seconds between two readouts of the frame-rate counter.
    float fpsInterval = 0.5f;
};

inline const WeatherTuning kWeatherTuning{};

}  // namespace content
