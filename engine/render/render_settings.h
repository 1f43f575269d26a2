#pragma once
// The scene's look beyond its objects: the sky material, ambient light and distance fog.
#include <glm/glm.hpp>

#include "engine/render/material.h"

namespace sky {

/// How much the renderer draws. Low: the plain look at the least cost. High: the sun's shadows,
/// multisampled edges and the clouded day sky. Auto: the runner picks (high where it holds the
/// frame rate).
enum class GraphicsQuality { Auto, Low, High };

struct RenderSettings {
    /// The sky material (a Sky-shader material; null draws the day preset).
    MaterialPtr skybox;
    /// Take ambient light, fog colour and fog density from the sky material (so night darkens
    /// the scene and cloud closes it in).
    bool followSky = true;
    /// Used when followSky is off.
    glm::vec4 ambientLight{0.50f, 0.55f, 0.62f, 1.0f};
    glm::vec4 fogColor{0.70f, 0.80f, 0.90f, 1.0f};
    bool fog = true;
    /// Exponential-squared fog density per world unit (used when followSky is off).
    float fogDensity = 0.0012f;
};

}  // namespace sky
