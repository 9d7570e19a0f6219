// A simple particle effect: sparks, fireworks, rain or smoke, simulated on the game clock.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace moto {

/// Particles move in world space from the object's position. The simulation runs in the frame
/// step on game time, with or without a renderer, so a paused game freezes its effects.
class ParticleEffect final : public Component {
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    bool playOnAwake = true;
    bool looping = true;
    /// Particles per second from the emitter.
    float emissionRate = 20.0f;
    /// Every burstInterval seconds, burstCount particles at one random point within burstRadius.
    int burstCount = 0;
    float burstInterval = 1.0f;
    float burstRadius = 0.0f;
    /// Seconds a looping=false effect emits before it stops.
    float duration = 1.0f;
    float lifetime = 1.5f;
    /// Metres per second at birth; a negative speed emits against the up axis (rain).
    float speed = 4.0f;
    /// Half-angle of the emission cone around the object's up axis, degrees; 180 emits all round.
    float spreadAngle = 25.0f;
    /// Emitter box size: particles start anywhere inside it (rain covers an area).
    glm::vec3 emitterSize{0.0f};
    /// Multiples of the world's gravity (9.81 m/s² down); negative rises, like smoke.
    float gravity = 1.0f;
    /// Velocity lost per second, as a fraction.
    float drag = 0.0f;
    float startSize = 0.15f;
    float endSize = 0.05f;
    glm::vec4 startColor{1.0f, 0.85f, 0.4f, 1.0f};
    glm::vec4 endColor{1.0f, 0.3f, 0.0f, 0.0f};
    /// Each burst takes a random bright hue instead of startColor (fireworks).
    bool randomHue = false;
    /// Additive blending (glowing sparks) or plain alpha blending (smoke, rain).
    bool additive = true;
    /// Rain streaks: particles stretch along their velocity.
    bool stretch = false;
    int maxParticles = 2000;

    /// "sparks", "fireworks", "rain" or "smoke": sets the fields above; "custom" changes nothing.
    const std::string& preset() const { return preset_; }
    void setPreset(const std::string& name);

    void Play();
    void Stop();
    void Clear();
    /// Emits `count` particles at once from the object's position, playing or not (a burst of
    /// sparks at a knock); scaled by countScale like every emission.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour and size over a particle's life.
    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    /// Advances the simulation; the frame step calls it with the game delta.
    void simulate(float dt);

    /// One scale for how many particles every effect makes (emission, bursts and the cap): the
    /// quality level sets it, cheap phones below 1. Default 1.
    static float countScale();
    static void setCountScale(float scale);

    void onEnabled() override;
    void onDisabled() override;
    void onFrameStep() override;
    ~ParticleEffect() override;

private:
    float random01();
    void emit(int count, const glm::vec3& origin, const glm::vec4& color);
    int cap() const;

    std::string preset_ = "custom";
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool startedOnce_ = false;
    float emitCarry_ = 0.0f;
    float burstClock_ = 0.0f;
    float playClock_ = 0.0f;
    std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace moto
