#pragma once
// ParticleSystem: a particle effect drawn as camera-facing quads. Each system draws from its own
// random source, seeded from the world's when it is created, and advances in game time, so a
// headless run with the same seed gives the same particles.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/render/material.h"

namespace sky {

/// Ready-made looks; `applyPreset` sets every field below to the look's values.
enum class ParticlePreset { Custom, Smoke, EngineExhaust, Splash, Explosion, Fireworks, Confetti, Rain, Snow };
/// Where new particles start, in the object's own axes.
enum class EmitShape { Point, Cone, Sphere, Box };
/// How each particle's quad is drawn.
enum class ParticleLook { Soft, Square, Spark, Streak };

/// Emit `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

/// One live particle (position in world space, or local when the system simulates locally).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;  // degrees
    float spin = 0.0f;      // degrees per second
};

class ParticleSystem : public Component {
    SKY_COMPONENT(ParticleSystem)
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticlePreset p) { applyPreset(p); }

    // ---- main -------------------------------------------------------------------------------
    /// Length of one emission cycle in seconds.
    float duration = 5.0f;
    bool looping = true;
    /// Start playing whenever the object becomes active.
    bool playOnAwake = true;
    /// Ranges (min, max) drawn per particle: seconds, units per second, world units.
    glm::vec2 startLifetime{2.0f, 3.0f};
    glm::vec2 startSpeed{1.0f, 2.0f};
    glm::vec2 startSize{0.5f, 1.0f};
    /// Degrees per second of spin (min, max).
    glm::vec2 startSpin{0.0f, 0.0f};
    /// Colour at birth (times a random palette entry when the palette is not empty), and the
    /// multiplier it reaches at death (alpha 0 fades it out).
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::vector<glm::vec4> palette;
    /// Size at death as a multiple of the size at birth.
    float endSizeScale = 1.0f;
    /// Multiple of gravity (9.81 units/s² downward).
    float gravityModifier = 0.0f;
    /// Fraction of speed lost per second (0..1).
    float drag = 0.0f;
    /// Cap on live particles; emission beyond it is dropped.
    int maxParticles = 500;
    /// Particles stay where they were emitted (else they move with the object).
    bool worldSpace = true;

    // ---- emission and shape -----------------------------------------------------------------
    /// Particles per second while emitting.
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    EmitShape shape = EmitShape::Cone;
    /// Direction of emission in the object's axes (the cone's axis).
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    /// Cone half angle in degrees.
    float coneAngle = 25.0f;
    /// Radius of the cone's base or of the sphere, world units.
    float radius = 0.1f;
    /// Size of the emission box, world units.
    glm::vec3 boxSize{1.0f};

    // ---- drawing ----------------------------------------------------------------------------
    ParticleLook look = ParticleLook::Soft;
    BlendMode blend = BlendMode::Transparent;
    /// Streak length as seconds of travel (Streak look).
    float streakSeconds = 0.05f;
    /// Shaded by the sun and the ambient light as a soft ball (smoke, spray); off for what glows
    /// of itself (fire, sparks). Additive particles are never shaded.
    bool lit = true;

    /// Sets every field to a ready-made look.
    void applyPreset(ParticlePreset p);
    ParticlePreset preset() const { return preset_; }

    /// Starts (or restarts a stopped) emission cycle; live particles carry on.
    void play();
    /// Stops emitting; live particles finish their lives unless `clear` is set.
    void stop(bool clear = false);
    /// Removes every live particle.
    void clear() { particles_.clear(); }
    /// Emits `count` particles now (even while stopped).
    void emit(int count);
    /// Playing: emitting, or stopped with particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Advances by `dt` seconds (the render system calls it once a frame with game time).
    void simulate(float dt);

    void describe(Describer& d) override;
    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class RenderSystem;
    void spawn(const glm::mat4& m);
    // The looks applyPreset sets.
    void setDefaults();
    void setSmoke();
    void setEngineExhaust();
    void setSplash();
    void setExplosion();
    void setFireworks();
    void setConfetti();
    void setRain();
    void setSnow();
    ParticlePreset preset_ = ParticlePreset::Custom;
    std::vector<Particle> particles_;
    Random random_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::size_t nextBurst_ = 0;
    int slot_ = -1;
};

}  // namespace sky
