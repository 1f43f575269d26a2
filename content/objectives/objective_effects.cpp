/*
 * Describes particle effects as templates whose lambdas add and set up the components on the root
 * object. The skim loops until its added script ends it, while a firework burst plays once.
 */
#include "content/objectives/objective_effects.h"

#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "game/objectives/DestorySplashWater.h"

namespace content {

sky::Template waterSkimTemplate() {
    return sky::makeTemplate("WaterHitLoop", [](sky::Object& root) {
        auto& spray = root.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Splash);
        spray.looping = true;
        root.addComponent<DestorySplashWater>();
    });
}

std::vector<sky::Template> fireworksTemplates() {
    // Each burst leans to one colour; the preset's palette mixes in the rest.
    const glm::vec4 tints[] = {{1.0f, 0.85f, 0.4f, 1.0f}, {0.6f, 0.8f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.9f, 1.0f}};
    std::vector<sky::Template> out;
    int n = 0;
    // The lambda copies the tint, because the array is gone once this function returns. Names run
    // from FireWorks0 to FireWorks2 in array order.
    for (const glm::vec4& tint : tints)
        out.push_back(sky::makeTemplate("FireWorks" + std::to_string(n++), [tint](sky::Object& root) {
            auto& burst = root.addComponent<sky::ParticleSystem>(sky::ParticlePreset::Fireworks);
            burst.startColor = tint;
            burst.looping = false;
        }));
    return out;
}

}  // namespace content
