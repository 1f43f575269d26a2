#pragma once
// Camera: a view of the scene. Perspective (vertical field of view) or orthographic (half height),
// drawn into a normalised viewport rectangle of the screen or of a render texture. A disabled
// camera draws nothing. Cameras look along their object's forward axis (+z).
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/render_texture.h"

namespace sky {

class RenderSystem;

/// What a camera does to its viewport before drawing.
enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

/// A ray in world space (direction unit length).
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Camera : public Component {
    SKY_COMPONENT(Camera)
public:
    /// Vertical field of view in degrees (clamped to 1..179 when used).
    float fieldOfView = 60.0f;
    /// Near and far clip distances in world units (near at least 0.01, far beyond near).
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    /// Viewport (x, y, width, height) as fractions of the target, origin bottom-left.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Cameras draw in ascending depth (later on top).
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Object layers this camera sees (bit n = layer n).
    std::uint32_t cullingMask = 0xffffffffu;
    /// Apply the scene's distance fog (a map camera high above the ground turns it off).
    bool fog = true;
    /// Draw into this texture instead of the screen (null: the screen).
    RenderTexturePtr targetTexture;
    /// A camera drawing into a texture draws on every nth frame only (at least 1); the texture keeps
    /// its last picture in between. A screen camera draws every frame.
    int frameInterval = 1;

    /// Width / height of the view: set explicitly, or the viewport's own shape.
    float aspect() const;
    void setAspect(float a) { aspect_ = a; }
    /// Goes back to the viewport's own shape.
    void resetAspect() { aspect_ = 0.0f; }

    /// The pixel size of what it draws into (its texture, or the screen).
    glm::vec2 targetSize() const;
    /// The viewport in target pixels (x, y, width, height), origin bottom-left.
    glm::vec4 pixelRect() const;

    /// World-to-view matrix (view space is left-handed: +z ahead).
    glm::mat4 viewMatrix() const;
    /// View-to-clip matrix (GL depth range -1..1).
    glm::mat4 projectionMatrix() const;
    /// World point to screen pixels (x, y origin bottom-left) and z = distance ahead in world units.
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    /// World point to viewport fractions (0..1 across the viewport) and z = distance ahead.
    glm::vec3 worldToViewportPoint(glm::vec3 world) const;
    /// The ray from the camera through a screen pixel (origin bottom-left).
    Ray screenPointToRay(glm::vec2 screen) const;

    /// The scene's main camera: the first enabled camera tagged "MainCamera" (null when none).
    static Camera* main(World& world);

    void describe(Describer& d) override;
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class RenderSystem;
    float aspect_ = 0.0f;
    int slot_ = -1;
};

}  // namespace sky
