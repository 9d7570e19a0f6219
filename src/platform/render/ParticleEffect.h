// A simple particle effect: sparks, fireworks, rain or smoke, simulated on the game clock.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace moto {

/// Particles move in world space from the object's position. The simulation runs in the frame
/// step on game time, with or without a renderer, so a paused game freezes its effects.
class ParticleEffect final : public Component {
public:
    /// The living particles, oldest first, one array per quantity: the frame step's loops each run
    /// over plain floats, which the compiler turns into vector code. Valid until the next step or emission.
    class Particles {
    public:
        std::span<const float> age, lifetime;
        std::span<const glm::vec4> color;  // at birth
        std::size_t size() const { return age.size(); }
        bool empty() const { return age.empty(); }
        /// World position.
        glm::vec3 position(std::size_t i) const;
        /// Metres per second.
        glm::vec3 velocity(std::size_t i) const { return {vx_[i], vy_[i], vz_[i]}; }

    private:
        friend class ParticleEffect;
        std::span<const float> x_, y_, z_, vx_, vy_, vz_;
        bool fromBirth_ = false;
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
    int particleCount() const { return static_cast<int>(end_ - first_); }
    Particles particles() const;
    /// Colour and size over the life of particle i.
    glm::vec4 colorOf(std::size_t i) const;
    float sizeOf(std::size_t i) const;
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
    void reserve(std::size_t count);
    void makeRoom(std::size_t count);
    void age(float dt);
    void removeDead();
    void move(float dt);
    void setFromBirth(bool fromBirth);

    /// Room for the particles, the living in [first_, end_): the dead at the front are dropped by
    /// moving first_, so the young never move; the living slide down only when the end is full.
    struct Store {
        std::vector<float> x, y, z, vx, vy, vz, age, lifetime;
        std::vector<glm::vec4> color;
    };

    std::string preset_ = "custom";
    Store store_;
    std::size_t first_ = 0;
    std::size_t end_ = 0;
    // Particles that keep their speed are not moved each frame: their stored position is where they
    // were born, and they are where their speed has taken them since.
    bool fromBirth_ = false;
    // No particle lives shorter than this: ages fall along the arrays (oldest first), so only the
    // front ones that reached it can have died.
    float shortestLifetime_ = std::numeric_limits<float>::infinity();
    bool playing_ = false;
    bool startedOnce_ = false;
    float emitCarry_ = 0.0f;
    float burstClock_ = 0.0f;
    float playClock_ = 0.0f;
    std::uint32_t seed_ = 0x2545F491u;
};

}  // namespace moto
