#pragma once
// Material: how a surface is shaded. Colour, the standard float properties "_Metallic" and
// "_Glossiness", an optional procedural texture (computed by the shader, so nothing is loaded)
// with the offset and scale of "_MainTex", and the sky parameters when used as a sky material.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sky {

/// Which program draws the surface.
enum class ShaderKind {
    Standard,  // lit: directional light, ambient, fog
    Unlit,     // colour only (fog still applies)
    Sky,       // a sky material (used as RenderSettings::skybox)
};

/// How a surface blends with what is behind it.
enum class BlendMode { Opaque, Transparent, Additive };

/// Generic surface patterns the shader computes from the texture coordinate (after offset and
/// scale). Markings and other pictures of particular things are content's: vertex colours of the
/// meshes it builds.
enum class ProceduralTexture { None, Checker, Grass, Asphalt, Water, Concrete, Sand, Stripes };

/// The three looks of the sky.
enum class SkyKind { Day, Cloudy, Night };

/// Sky gradient and extras of a sky material.
struct SkyParams {
    glm::vec4 zenith{0.23f, 0.49f, 0.86f, 1.0f};
    glm::vec4 horizon{0.72f, 0.85f, 0.97f, 1.0f};
    /// Below the horizon; the fog colour, so a far edge of the world melts into the haze.
    glm::vec4 ground{0.72f, 0.85f, 0.97f, 1.0f};
    /// 0..1: density of stars (night).
    float stars = 0.0f;
    /// 0..1: cloud cover.
    float clouds = 0.0f;
    /// 0..1: the cover drawn at High graphics quality when it is more (the clear day's fair-weather
    /// clouds; Low keeps the plain sky).
    float fairClouds = 0.0f;
    /// Sun disc brightness (0 hides it); the disc sits opposite the light's direction.
    float sun = 1.0f;
    /// Ambient light and fog colour this sky implies (used when the settings follow the sky).
    glm::vec4 ambient{0.50f, 0.55f, 0.62f, 1.0f};
    glm::vec4 fog{0.72f, 0.85f, 0.97f, 1.0f};
    /// Exponential-squared fog density per world unit this sky implies (thick under cloud). The
    /// clear day's haze is thin enough that the airport and the hills read from cruise height and
    /// thick enough that the world's edge (2.8 km out) melts into the horizon before the far plane.
    float fogDensity = 0.0006f;
};

class Material;
/// Materials are shared between renderers until one asks for its own instance.
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    Material() = default;
    explicit Material(std::string n, glm::vec4 c = glm::vec4(1.0f), ShaderKind s = ShaderKind::Standard)
        : name(std::move(n)), color(c), shader(s) {}

    std::string name = "Default";
    /// Base colour ("_Color"), multiplied with vertex colours and the procedural texture.
    glm::vec4 color{1.0f};
    ShaderKind shader = ShaderKind::Standard;
    BlendMode blend = BlendMode::Opaque;
    ProceduralTexture texture = ProceduralTexture::None;
    /// The pattern's second colour (checks, stripes, wave crests on water).
    glm::vec4 textureColor{1.0f};
    /// "_MainTex" scale and offset applied to uv before the pattern is computed.
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    /// Light emitted regardless of lighting (lamps, lit windows).
    glm::vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
    /// Draw both faces.
    bool doubleSided = false;
    /// Sky parameters (used when shader is Sky).
    SkyParams sky;

    /// Float property: "_Metallic" and "_Glossiness" (0..1, default 0 and 0.5) drive the shading;
    /// other names are kept for the game. Returns 0 for an unknown name.
    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    bool hasProperty(std::string_view property) const;
    /// Colour property: "_Color" is `color`, "_EmissionColor" is `emission`; others are kept.
    glm::vec4 getColor(std::string_view property) const;
    void setColor(std::string_view property, glm::vec4 value);
    /// Texture offset and scale of "_MainTex"; any other name logs one line and is ignored.
    glm::vec2 getTextureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, glm::vec2 offset);
    glm::vec2 getTextureScale(std::string_view property) const;
    void setTextureScale(std::string_view property, glm::vec2 scale);

    float metallic() const { return metallic_; }
    float glossiness() const { return glossiness_; }

    /// A sky material with the preset look of `kind`.
    static MaterialPtr makeSky(SkyKind kind);
    /// The look's parameters.
    static SkyParams skyPreset(SkyKind kind);

private:
    float metallic_ = 0.0f;
    float glossiness_ = 0.5f;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> colors_;
};

}  // namespace sky
