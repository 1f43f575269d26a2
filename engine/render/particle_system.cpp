/*
 * Spawns, moves and retires the particles of one effect. Each simulate step ages and moves the
 * live ones first, then fires due bursts and the steady emission; both go through spawn, as does a
 * direct emit. The emission clock, burst position and fractional carry are shared between play,
 * which resets them, and simulate, which advances them. Presets only fill in the public fields
 * that spawn and simulate read.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/render_system.h"

namespace sky {

namespace {
constexpr float kGravity = 9.81f;

// Sorting the pair lets a range be written in either order.
float draw(Random& r, glm::vec2 range) { return r.range(std::min(range.x, range.y), std::max(range.x, range.y)); }

// A unit vector within `halfAngle` degrees of `axis`, spread evenly over the cap.
glm::vec3 coneDirection(Random& r, glm::vec3 axis, float halfAngle) {
    axis = glm::dot(axis, axis) > 0 ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    const float cosMax = std::cos(glm::radians(std::clamp(halfAngle, 0.0f, 180.0f)));
    // Bands of equal height on a unit sphere have equal area, so a uniform z spreads directions
    // evenly. A half angle of 25 degrees gives z from 0.906 to 1; 180 degrees gives the whole
    // sphere.
    const float z = r.range(cosMax, 1.0f);
    const float phi = r.range(0.0f, 6.2831853f);
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // A helper nearly parallel to the axis would make the cross product almost vanish, leaving
    // nothing sound to normalize, so near-vertical axes, the default one included, use X instead.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    return axis * z + u * (s * std::cos(phi)) + v * (s * std::sin(phi));
}
}  // namespace

// Back to the defaults first, so a preset never inherits a field from the previous look.
void ParticleSystem::setDefaults() {
    // These values repeat the field initialisers in the header. Change a default in both places,
    // or a system given the Custom preset will differ from a newly constructed one.
    duration = 5.0f;
    looping = true;
    startLifetime = {2.0f, 3.0f};
    startSpeed = {1.0f, 2.0f};
    startSize = {0.5f, 1.0f};
    startSpin = {0.0f, 0.0f};
    startColor = glm::vec4(1.0f);
    endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    palette.clear();
    endSizeScale = 1.0f;
    gravityModifier = 0.0f;
    drag = 0.0f;
    maxParticles = 500;
    worldSpace = true;
    emissionRate = 10.0f;
    bursts.clear();
    shape = EmitShape::Cone;
    direction = {0.0f, 1.0f, 0.0f};
    coneAngle = 25.0f;
    radius = 0.1f;
    boxSize = glm::vec3(1.0f);
    look = ParticleLook::Soft;
    blend = BlendMode::Transparent;
    streakSeconds = 0.05f;
}

void ParticleSystem::setSmoke() {
    startLifetime = {3.0f, 4.5f};
    startSpeed = {0.8f, 1.6f};
    startSize = {1.0f, 1.6f};
    startSpin = {-20.0f, 20.0f};
    startColor = {0.55f, 0.55f, 0.55f, 0.55f};
    endColor = {0.8f, 0.8f, 0.8f, 0.0f};
    endSizeScale = 3.0f;
    emissionRate = 12.0f;
    coneAngle = 12.0f;
    radius = 0.4f;
    drag = 0.2f;
}

void ParticleSystem::setEngineExhaust() {
    startLifetime = {0.35f, 0.7f};
    startSpeed = {4.0f, 6.0f};
    startSize = {0.25f, 0.4f};
    startColor = {0.35f, 0.35f, 0.38f, 0.45f};
    endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    endSizeScale = 3.5f;
    emissionRate = 40.0f;
    direction = {0.0f, 0.0f, -1.0f};
    coneAngle = 6.0f;
    radius = 0.05f;
    drag = 1.5f;
}

void ParticleSystem::setSplash() {
    duration = 1.5f;
    looping = false;
    startLifetime = {0.8f, 1.3f};
    startSpeed = {4.0f, 8.0f};
    startSize = {0.3f, 0.7f};
    startColor = {0.85f, 0.93f, 1.0f, 0.9f};
    endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    endSizeScale = 1.6f;
    gravityModifier = 1.0f;
    emissionRate = 0.0f;
    bursts = {{0.0f, 60}};
    coneAngle = 30.0f;
    radius = 1.0f;
}

void ParticleSystem::setExplosion() {
    duration = 2.5f;
    looping = false;
    startLifetime = {0.8f, 2.0f};
    startSpeed = {3.0f, 9.0f};
    startSize = {1.5f, 3.0f};
    startSpin = {-90.0f, 90.0f};
    startColor = {1.0f, 0.62f, 0.18f, 1.0f};
    endColor = {0.15f, 0.12f, 0.1f, 0.0f};
    palette = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.8f, 0.5f, 1.0f}, {1.0f, 0.5f, 0.3f, 1.0f}};
    endSizeScale = 2.5f;
    gravityModifier = -0.05f;
    drag = 1.2f;
    emissionRate = 0.0f;
    bursts = {{0.0f, 70}, {0.15f, 30}};
    shape = EmitShape::Sphere;
    radius = 1.0f;
}

void ParticleSystem::setFireworks() {
    // looping stays true from setDefaults, so a new burst of 90 goes off every 1.8 seconds, unlike
    // the one-shot splash, explosion and confetti.
    duration = 1.8f;
    startLifetime = {1.0f, 1.6f};
    startSpeed = {8.0f, 11.0f};
    startSize = {0.35f, 0.55f};
    startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    endColor = {1.0f, 0.8f, 0.6f, 0.0f};
    palette = {{1.0f, 0.3f, 0.3f, 1.0f}, {0.3f, 1.0f, 0.4f, 1.0f}, {0.4f, 0.6f, 1.0f, 1.0f},
               {1.0f, 0.9f, 0.3f, 1.0f}, {1.0f, 0.4f, 1.0f, 1.0f}};
    endSizeScale = 0.4f;
    gravityModifier = 0.35f;
    drag = 1.0f;
    emissionRate = 0.0f;
    bursts = {{0.0f, 90}};
    shape = EmitShape::Sphere;
    radius = 0.2f;
    look = ParticleLook::Spark;
    blend = BlendMode::Additive;
    maxParticles = 300;
}

void ParticleSystem::setConfetti() {
    duration = 4.0f;
    looping = false;
    startLifetime = {3.0f, 4.0f};
    startSpeed = {7.0f, 11.0f};
    startSize = {0.18f, 0.28f};
    startSpin = {-360.0f, 360.0f};
    startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    palette = {{0.95f, 0.26f, 0.21f, 1.0f}, {1.0f, 0.76f, 0.03f, 1.0f}, {0.3f, 0.69f, 0.31f, 1.0f},
               {0.13f, 0.59f, 0.95f, 1.0f}, {0.61f, 0.15f, 0.69f, 1.0f}};
    gravityModifier = 0.25f;
    drag = 1.5f;
    emissionRate = 0.0f;
    bursts = {{0.0f, 160}};
    coneAngle = 35.0f;
    radius = 0.5f;
    look = ParticleLook::Square;
    maxParticles = 400;
}

void ParticleSystem::setRain() {
    startLifetime = {1.2f, 1.5f};
    startSpeed = {20.0f, 24.0f};
    startSize = {0.05f, 0.07f};
    startColor = {0.75f, 0.82f, 0.95f, 0.55f};
    endColor = {1.0f, 1.0f, 1.0f, 1.0f};
    emissionRate = 700.0f;
    shape = EmitShape::Box;
    boxSize = {60.0f, 1.0f, 60.0f};
    direction = {0.0f, -1.0f, 0.0f};
    look = ParticleLook::Streak;
    streakSeconds = 0.04f;
    maxParticles = 1500;
}

void ParticleSystem::setSnow() {
    startLifetime = {7.0f, 9.0f};
    startSpeed = {1.2f, 2.2f};
    startSize = {0.12f, 0.25f};
    startColor = {1.0f, 1.0f, 1.0f, 0.9f};
    endColor = {1.0f, 1.0f, 1.0f, 0.6f};
    emissionRate = 180.0f;
    shape = EmitShape::Box;
    boxSize = {60.0f, 1.0f, 60.0f};
    direction = {0.0f, -1.0f, 0.0f};
    coneAngle = 15.0f;
    maxParticles = 1600;
}

void ParticleSystem::applyPreset(ParticlePreset p) {
    // This overwrites custom field values, so set those after the call. playOnAwake, the live
    // particles and the emission clock are left alone, and a playing system carries on in the new
    // look.
    setDefaults();
    preset_ = p;
    switch (p) {
        case ParticlePreset::Custom: break;
        case ParticlePreset::Smoke: setSmoke(); break;
        case ParticlePreset::EngineExhaust: setEngineExhaust(); break;
        case ParticlePreset::Splash: setSplash(); break;
        case ParticlePreset::Explosion: setExplosion(); break;
        case ParticlePreset::Fireworks: setFireworks(); break;
        case ParticlePreset::Confetti: setConfetti(); break;
        case ParticlePreset::Rain: setRain(); break;
        case ParticlePreset::Snow: setSnow(); break;
    }
}

void ParticleSystem::play() {
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::stop(bool clearAll) {
    emitting_ = false;
    if (clearAll) particles_.clear();
}

void ParticleSystem::emit(int count) {
    const glm::mat4& m = transform().localToWorld();
    for (int i = 0; i < count; ++i) spawn(m);
}

void ParticleSystem::spawn(const glm::mat4& m) {
    // A particle dropped at the cap uses up no random numbers. The order of the draws below is
    // part of a seeded run: reordering them changes the effect.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Random& r = random_;
    glm::vec3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
    switch (shape) {
        case EmitShape::Point:
            dir = coneDirection(r, direction, coneAngle);
            break;
        case EmitShape::Cone: {
            dir = coneDirection(r, direction, coneAngle);
            const glm::vec3 a = glm::dot(direction, direction) > 0 ? glm::normalize(direction) : glm::vec3(0, 1, 0);
            // A random direction in the half sphere around the axis, flattened onto the plane
            // across it, is at most 1 long, so the start point stays within radius.
            const glm::vec3 off = coneDirection(r, a, 90.0f);
            const glm::vec3 flat = off - a * glm::dot(off, a);
            pos = flat * (radius * std::sqrt(r.value()));
            break;
        }
        case EmitShape::Sphere:
            // The start point lies on the line of flight, so particles head away from the centre;
            // direction and coneAngle play no part.
            dir = coneDirection(r, {0, 1, 0}, 180.0f);
            pos = dir * (radius * r.value());
            break;
        case EmitShape::Box:
            pos = {r.range(-0.5f, 0.5f) * boxSize.x, r.range(-0.5f, 0.5f) * boxSize.y, r.range(-0.5f, 0.5f) * boxSize.z};
            dir = coneAngle > 0 ? coneDirection(r, direction, coneAngle)
                                : (glm::dot(direction, direction) > 0 ? glm::normalize(direction) : glm::vec3(0, 1, 0));
            break;
    }
    Particle p;
    const float speed = draw(r, startSpeed);
    if (worldSpace) {
        p.position = glm::vec3(m * glm::vec4(pos, 1.0f));
        // mat3 drops the translation, which must not bend a direction. Normalizing afterwards
        // keeps the object's scale out of the speed, though the start offset above is scaled.
        glm::vec3 wd = glm::mat3(m) * dir;
        p.velocity = (glm::dot(wd, wd) > 0 ? glm::normalize(wd) : wd) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    p.lifetime = std::max(0.01f, draw(r, startLifetime));
    p.size = std::max(0.0f, draw(r, startSize));
    p.spin = draw(r, startSpin);
    p.rotation = r.range(0.0f, 360.0f);
    p.color = startColor;
    if (!palette.empty()) p.color *= palette[static_cast<std::size_t>(r.range(0, static_cast<int>(palette.size())))];
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) return;
    dt = std::min(dt, 0.25f);  // a long hitch must not flood the scene with particles
    std::erase_if(particles_, [dt](Particle& p) { return (p.age += dt) >= p.lifetime; });
    // The floor of 0 makes strong drag halt a particle instead of reversing it: over 0.25 s, drag
    // 1.5 keeps 0.625 of the velocity, while drag 5 would give -0.25.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    const glm::vec3 g(0.0f, -kGravity * gravityModifier, 0.0f);
    for (auto& p : particles_) {
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Ageing and motion above also run while stopped, so live particles can finish. Those spawned
    // below first move in the next step.
    if (!emitting_) return;
    const glm::mat4 m = transform().localToWorld();
    cycleTime_ += dt;
    for (;;) {
        // Bursts are taken in list order, so they must be sorted by time: one listed after a later
        // burst waits for it.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) {
            for (int i = 0; i < bursts[nextBurst_].count; ++i) spawn(m);
            ++nextBurst_;
        }
        // A duration of 0 or less means one endless cycle in which each burst fires once; without
        // this exit the subtraction below would never end the loop.
        if (cycleTime_ < duration || duration <= 0.0f) break;
        if (!looping) {
            emitting_ = false;
            break;
        }
        // Keeping the remainder preserves the timing: with a duration of 1.8, a clock of 1.9
        // becomes 0.1, and the next pass fires a burst at time 0 within this same step.
        cycleTime_ -= duration;
        nextBurst_ = 0;
    }
    if (!emitting_) return;
    // The fraction carries over so that low rates still emit: 40 per second at 0.016 s adds 0.64,
    // which gives no particle, then 1.28 gives one and leaves 0.28.
    emitCarry_ += std::max(0.0f, emissionRate) * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= float(n);
    for (int i = 0; i < n; ++i) spawn(m);
}

void ParticleSystem::describe(Describer& d) {
    d.field("duration", duration);
    d.field("looping", looping);
    d.field("emissionRate", emissionRate);
    d.field("maxParticles", maxParticles);
    d.field("startColor", startColor);
}

void ParticleSystem::onCreate() {
    // This takes one number from the world's source, so the order in which systems are created
    // affects their seeds.
    random_.seed(static_cast<std::uint64_t>(world().random().range(0, 1 << 30)));
}

void ParticleSystem::onActivate() {
    if (auto* rs = world().system<RenderSystem>()) rs->add(*this);
    if (playOnAwake) {
        // play does nothing while the flag is set, so it is cleared first to make activation
        // restart the cycle.
        emitting_ = false;
        play();
    }
}

void ParticleSystem::onDeactivate() {
    if (auto* rs = world().system<RenderSystem>()) rs->remove(*this);
    stop(true);
}

}  // namespace sky
