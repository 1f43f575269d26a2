#pragma once
// RenderFrame: everything one frame draws, collected by the render system and handed to a backend.
// Plain data: the backend needs nothing else from the scene.
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"

namespace sky {

/// One submesh to draw.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    std::uint32_t submesh = 0;
    /// For sorting, world units: transparent items, the distance of their centre along the view;
    /// opaque ones, the distance from the camera to the nearest point of their bounds.
    float depth = 0.0f;
};

/// One camera's view.
struct CameraPass {
    const Camera* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    /// Viewport in target pixels (x, y, width, height), origin bottom-left.
    glm::ivec4 viewport{0};
    /// Null: the screen.
    const RenderTexture* target = nullptr;
    CameraClear clear = CameraClear::Skybox;
    glm::vec4 background{0.0f};
    std::uint32_t cullingMask = 0xffffffffu;
    /// The frame's fog applies to this pass.
    bool fog = true;
    /// Opaque items sorted by material then mesh; transparent ones back to front.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    /// Renderers this camera could see by layer that lay outside its frustum.
    int culled = 0;
};

/// A line renderer's polyline, world space (points in RenderFrame::linePoints).
struct LineStrip {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    float startWidth = 1.0f, endWidth = 1.0f;
    glm::vec4 startColor{1.0f}, endColor{1.0f};
    int layer = 0;
};

/// One particle as drawn: world position, size in world units, colour, spin, and for streaks the
/// world-space segment it spans.
struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};
    glm::vec3 axis{0.0f};
    float rotation = 0.0f;  // radians
};

/// A particle system's particles (in RenderFrame::particles).
struct ParticleBatch {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    ParticleLook look = ParticleLook::Soft;
    BlendMode blend = BlendMode::Transparent;
    bool lit = true;
    int layer = 0;
};

/// A label standing in the world (a TextMesh) as drawn: glyph quads in layout units (held by the
/// render system's layout cache until the next collect), moved by `offset`, then placed by `model`,
/// which also scales layout units to metres. A billboard keeps only the model's position and scale
/// and faces each camera.
struct WorldText {
    const Font* font = nullptr;
    std::span<const PlacedGlyph> glyphs;
    glm::vec2 offset{0.0f};
    glm::mat4 model{1.0f};
    bool billboard = true;
    int layer = 0;
};

/// Light, sky and fog of the frame.
struct Environment {
    SkyParams sky;
    bool hasLight = false;
    /// Direction the sunlight travels (unit), world space.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{1.0f};
    glm::vec3 ambient{0.5f};
    bool fog = true;
    glm::vec3 fogColor{0.7f};
    float fogDensity = 0.0f;
    /// Game clock in seconds (animated patterns).
    float time = 0.0f;
};

/// The sun's depth map, when the frame has one: `casters` (opaque surfaces the camera of pass
/// `receivers` may see and whose bounds reach into the box, sorted by mesh) are drawn from the sun
/// into it, and that pass's lit surfaces read it.
struct ShadowView {
    bool on = false;
    int receivers = -1;  // index into RenderFrame::passes
    std::vector<DrawItem> casters;
    /// World space to the light's clip space (an orthographic box along the light).
    glm::mat4 viewProj{1.0f};
    /// The box's half width in metres (shadows fade out toward its edge) and the map's size in texels.
    float halfWidth = 0.0f;
    int size = 2048;
};

struct RenderFrame {
    /// Screen size in pixels.
    glm::ivec2 screen{1280, 720};
    /// The level this frame is drawn at (never Auto).
    GraphicsQuality quality = GraphicsQuality::Low;
    ShadowView shadow;
    Environment env;
    /// Passes in drawing order: render-texture cameras first, then the screen's by depth.
    std::vector<CameraPass> passes;
    std::vector<glm::vec3> linePoints;
    std::vector<LineStrip> lines;
    std::vector<ParticleInstance> particles;
    std::vector<ParticleBatch> particleBatches;
    /// Empty unless the backend draws world text (RenderBackend::drawsWorldText).
    std::vector<WorldText> worldTexts;
    /// The 2D layer, drawn over the screen's passes.
    DrawList2D ui;
};

}  // namespace sky
