// Particle effects: deterministic with the world's seed, bursts and looping, game time, activation.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"

using namespace sky;

namespace {

// Each test runs a real world with a render system in steps of 1/60 s, so frame counts translate
// directly into effect time. runEffect() returns the particles by value because its world dies on
// return, which lets runs with different seeds be compared afterwards. The other tests keep their
// world alive and watch one component through bursts, pauses and activation.
std::vector<Particle> runEffect(std::uint64_t seed, ParticlePreset preset, int frames) {
    WorldConfig cfg;
    cfg.seed = seed;
    World w(cfg);
    w.addSystem(std::make_unique<RenderSystem>(w));
    Object& o = w.createObject("Fx");
    o.addComponent<ParticleSystem>(preset);
    for (int i = 0; i < frames; ++i) w.frame(1.0f / 60.0f);
    return o.getComponent<ParticleSystem>()->particles();
}

}  // namespace

TEST(ParticleSystem, SameSeedSameParticlesOtherSeedOtherParticles) {
    // 90 frames are the 1.5 s used in the count below.
    const auto a = runEffect(7, ParticlePreset::Smoke, 90);
    const auto b = runEffect(7, ParticlePreset::Smoke, 90);
    const auto c = runEffect(8, ParticlePreset::Smoke, 90);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_NE(a.front().position, c.front().position);
    // 12 per second for 1.5 s, none old enough to die yet.
    EXPECT_NEAR(static_cast<float>(a.size()), 18.0f, 1.0f);
}

TEST(ParticleSystem, BurstsFireOncePerCycleAndOneShotEffectsEnd) {
    World w;
    auto& rs = w.addSystem(std::make_unique<RenderSystem>(w));
    Object& o = w.createObject("Splash");
    auto& ps = o.addComponent<ParticleSystem>(ParticlePreset::Splash);
    w.frame(1.0f / 60.0f);
    EXPECT_EQ(ps.particleCount(), 60);
    EXPECT_EQ(rs.lastFrame().particles.size(), 60u);
    for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);
    EXPECT_EQ(ps.particleCount(), 60);  // no second burst within the cycle
    // Brings the total to 151 frames, about 2.5 s, long enough for the last particle to die.
    for (int i = 0; i < 120; ++i) w.frame(1.0f / 60.0f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_FALSE(ps.isPlaying());  // every particle has died
    EXPECT_EQ(ps.particleCount(), 0);

    ps.play();
    w.frame(1.0f / 60.0f);
    EXPECT_EQ(ps.particleCount(), 60);

    // Fireworks loop: a new burst each cycle, capped at maxParticles.
    Object& f = w.createObject("Fireworks");
    auto& fw = f.addComponent<ParticleSystem>(ParticlePreset::Fireworks);
    // Outlives the 4 s run, so no particle dies and the count is simply the bursts so far: at
    // about 0, 1.8 and 3.6 s.
    fw.startLifetime = {10.0f, 10.0f};
    for (int i = 0; i < 60 * 4; ++i) w.frame(1.0f / 60.0f);
    EXPECT_EQ(fw.particleCount(), 270);  // three bursts of 90 in 4 s with 1.8 s cycles
}

TEST(ParticleSystem, PausedGameTimeFreezesAndDeactivationClears) {
    World w;
    w.addSystem(std::make_unique<RenderSystem>(w));
    Object& o = w.createObject("Rain");
    auto& ps = o.addComponent<ParticleSystem>(ParticlePreset::Rain);
    for (int i = 0; i < 10; ++i) w.frame(1.0f / 60.0f);
    const int n = ps.particleCount();
    EXPECT_GT(n, 0);
    // A copy, so it can be compared after the paused frames.
    const glm::vec3 p0 = ps.particles().front().position;
    w.time().timeScale = 0.0f;
    for (int i = 0; i < 10; ++i) w.frame(1.0f / 60.0f);
    EXPECT_EQ(ps.particleCount(), n);
    EXPECT_EQ(ps.particles().front().position, p0);
    EXPECT_LT(ps.particles().front().velocity.y, 0.0f);  // rain falls

    w.time().timeScale = 1.0f;
    o.setActive(false);
    // Checked without a frame in between: deactivation clears the particles at once.
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isEmitting());
    o.setActive(true);
    w.frame(1.0f / 60.0f);
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_GT(ps.particleCount(), 0);

    // With this off, activating the object again no longer starts the effect, unlike the
    // reactivation above.
    ps.playOnAwake = false;
    o.setActive(false);
    o.setActive(true);
    EXPECT_FALSE(ps.isEmitting());
}
