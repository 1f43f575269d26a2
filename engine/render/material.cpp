/*
 * Gives named access to a material's properties and builds the preset skies. A few fixed names
 * lead to dedicated members and are tested first; other floats and colours go to maps that grow
 * when set. Reading an unset name yields a neutral value and stores nothing.
 */
#include "engine/render/material.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sky {

float Material::getFloat(std::string_view p) const {
    if (p == "_Metallic") return metallic_;
    if (p == "_Glossiness") return glossiness_;
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::setFloat(std::string_view p, float v) {
    // Only the two built-in floats are clamped: setting _Metallic to 1.5 reads back 1, while a
    // custom property keeps 1.5.
    if (p == "_Metallic") metallic_ = std::clamp(v, 0.0f, 1.0f);
    else if (p == "_Glossiness") glossiness_ = std::clamp(v, 0.0f, 1.0f);
    else floats_[std::string(p)] = v;
}

// Does not tell types apart: a name set only as a float counts here, though getColor returns zeros
// for it.
bool Material::hasProperty(std::string_view p) const {
    return p == "_Metallic" || p == "_Glossiness" || p == "_Color" || p == "_EmissionColor" || p == "_MainTex" ||
           floats_.count(p) || colors_.count(p);
}

glm::vec4 Material::getColor(std::string_view p) const {
    if (p == "_Color") return color;
    if (p == "_EmissionColor") return emission;
    auto it = colors_.find(p);
    return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::setColor(std::string_view p, glm::vec4 v) {
    if (p == "_Color") color = v;
    else if (p == "_EmissionColor") emission = v;
    else colors_[std::string(p)] = v;
}

glm::vec2 Material::getTextureOffset(std::string_view p) const { return p == "_MainTex" ? textureOffset : glm::vec2(0.0f); }

void Material::setTextureOffset(std::string_view p, glm::vec2 offset) {
    SKY_CHECK(p == "_MainTex", fmt::format("material '{}' has no texture '{}'", name, p));
    textureOffset = offset;
}

glm::vec2 Material::getTextureScale(std::string_view p) const { return p == "_MainTex" ? textureScale : glm::vec2(1.0f); }

void Material::setTextureScale(std::string_view p, glm::vec2 scale) {
    SKY_CHECK(p == "_MainTex", fmt::format("material '{}' has no texture '{}'", name, p));
    textureScale = scale;
}

SkyParams Material::skyPreset(SkyKind kind) {
    // Each case sets only what differs, so a changed default in SkyParams shows in the presets
    // that leave that field alone.
    SkyParams s;
    switch (kind) {
        case SkyKind::Day:
            s.fairClouds = 0.42f;  // otherwise the defaults are the clear day
            break;
        case SkyKind::Cloudy:
            s.zenith = {0.42f, 0.47f, 0.54f, 1.0f};
            s.horizon = {0.66f, 0.69f, 0.72f, 1.0f};
            s.ground = {0.66f, 0.69f, 0.72f, 1.0f};
            s.clouds = 0.85f;
            s.sun = 0.0f;
            s.ambient = {0.42f, 0.44f, 0.48f, 1.0f};
            // Same colour as the horizon and ground, so fogged distance fades into the sky's edge;
            // change the three together, at night too.
            s.fog = {0.66f, 0.69f, 0.72f, 1.0f};
            s.fogDensity = 0.0015f;
            break;
        case SkyKind::Night:
            s.zenith = {0.01f, 0.02f, 0.07f, 1.0f};
            s.horizon = {0.06f, 0.09f, 0.20f, 1.0f};
            s.ground = {0.06f, 0.09f, 0.20f, 1.0f};
            s.stars = 0.8f;
            s.sun = 0.0f;
            s.ambient = {0.16f, 0.19f, 0.30f, 1.0f};
            s.fog = {0.06f, 0.09f, 0.20f, 1.0f};
            s.fogDensity = 0.0008f;
            break;
    }
    return s;
}

MaterialPtr Material::makeSky(SkyKind kind) {
    // Indexed by the enum's value, so the names must follow SkyKind's order, and a new kind needs
    // one here as well as a case above.
    static constexpr const char* names[] = {"DaySky", "CloudySky", "NightSky"};
    auto m = std::make_shared<Material>(names[static_cast<int>(kind)], glm::vec4(1.0f), ShaderKind::Sky);
    m->sky = skyPreset(kind);
    return m;
}

}  // namespace sky
