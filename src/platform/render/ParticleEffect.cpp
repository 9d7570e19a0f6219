// Emission, bursts, motion and fading of particles; the presets.
#include "platform/render/ParticleEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

float& sharedCountScale() {
    static float scale = 1.0f;
    return scale;
}

/// A count of particles under the shared scale.
int scaled(int count) {
    return static_cast<int>(std::lround(static_cast<float>(count) * sharedCountScale()));
}

glm::vec3 hueColor(float hue) {
    const glm::vec3 k(0.0f, 2.0f / 3.0f, 1.0f / 3.0f);
    const glm::vec3 p = glm::abs(glm::fract(glm::vec3(hue) + k) * 6.0f - 3.0f);
    return glm::clamp(p - 1.0f, 0.0f, 1.0f);
}

}  // namespace

void ParticleEffect::setPreset(const std::string& name) {
    if (name == "sparks") {
        looping = true, emissionRate = 60.0f, burstCount = 0, lifetime = 0.6f, speed = 6.0f,
        spreadAngle = 35.0f;
        emitterSize = glm::vec3(0.0f), gravity = 1.0f, drag = 0.5f, startSize = 0.08f, endSize = 0.02f;
        startColor = {1.0f, 0.9f, 0.5f, 1.0f}, endColor = {1.0f, 0.35f, 0.05f, 0.0f};
        randomHue = false, additive = true, stretch = true;
    } else if (name == "fireworks") {
        looping = true, emissionRate = 0.0f, burstCount = 120, burstInterval = 0.7f, burstRadius = 6.0f;
        lifetime = 1.6f, speed = 7.0f, spreadAngle = 180.0f, emitterSize = glm::vec3(0.0f), gravity = 0.35f;
        drag = 1.2f, startSize = 0.22f, endSize = 0.05f, startColor = {1.0f, 1.0f, 1.0f, 1.0f};
        endColor = {1.0f, 1.0f, 1.0f, 0.0f}, randomHue = true, additive = true, stretch = false;
    } else if (name == "rain") {
        // A negative speed sends the drops down the emitter's up axis.
        looping = true, emissionRate = 400.0f, burstCount = 0, lifetime = 1.2f, speed = -14.0f,
        spreadAngle = 0.0f;
        emitterSize = glm::vec3(30.0f, 0.0f, 30.0f), gravity = 0.0f, drag = 0.0f, startSize = 0.03f,
        endSize = 0.03f;
        startColor = {0.7f, 0.75f, 0.85f, 0.6f}, endColor = {0.7f, 0.75f, 0.85f, 0.6f};
        randomHue = false, additive = false, stretch = true;
    } else if (name == "smoke") {
        looping = true, emissionRate = 12.0f, burstCount = 0, lifetime = 3.0f, speed = 1.0f,
        spreadAngle = 20.0f;
        emitterSize = glm::vec3(0.4f, 0.0f, 0.4f), gravity = -0.05f, drag = 0.3f, startSize = 0.5f,
        endSize = 2.0f;
        startColor = {0.45f, 0.45f, 0.45f, 0.55f}, endColor = {0.6f, 0.6f, 0.6f, 0.0f};
        randomHue = false, additive = false, stretch = false;
    } else if (name != "custom") {
        Log::error("particle effect: unknown preset \"", name,
                   "\" (sparks, fireworks, rain, smoke or custom)");
        return;
    }
    preset_ = name;
}

void ParticleEffect::Play() {
    if (!playing_) playClock_ = 0.0f;
    playing_ = true;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

void ParticleEffect::Clear() {
    particles_.clear();
}

void ParticleEffect::Emit(int count) {
    if (count > 0) emit(scaled(count), transform().position(), startColor);
}

float ParticleEffect::countScale() {
    return sharedCountScale();
}

void ParticleEffect::setCountScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::error("particle count scale must be a number of 0 or more, not ", scale, "; keeping ",
                   sharedCountScale());
        return;
    }
    sharedCountScale() = scale;
}

int ParticleEffect::cap() const {
    return std::max(0, scaled(maxParticles));
}

float ParticleEffect::random01() {
    // xorshift: cheap, and the same effect plays the same way on every run.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::emit(int count, const glm::vec3& origin, const glm::vec4& color) {
    const Transform& t = transform();
    const glm::vec3 up = t.up(), right = t.right(), forward = t.forward();
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    const int most = cap();
    // A cap raised since the effect was enabled.
    if (particles_.capacity() < static_cast<std::size_t>(most))
        particles_.reserve(static_cast<std::size_t>(most));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < most; ++i) {
        // A uniform direction inside the cone around the emitter's up axis.
        const float z = 1.0f - random01() * (1.0f - cosMax);
        const float phi = random01() * glm::two_pi<float>();
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 dir = up * z + right * (s * std::cos(phi)) + forward * (s * std::sin(phi));
        const glm::vec3 jitter = (glm::vec3(random01(), random01(), random01()) - 0.5f) * emitterSize;
        Particle p;
        p.position = origin + right * jitter.x + up * jitter.y - forward * jitter.z;
        p.velocity = dir * speed * (0.6f + 0.4f * random01());
        p.color = color;
        p.lifetime = lifetime * (0.75f + 0.5f * random01());
        particles_.push_back(p);
    }
}

glm::vec4 ParticleEffect::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / std::max(p.lifetime, 1e-6f), 0.0f, 1.0f);
    if (randomHue) return {glm::vec3(p.color), p.color.a + (endColor.a - p.color.a) * t};
    return p.color + (endColor - p.color) * t;
}

float ParticleEffect::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / std::max(p.lifetime, 1e-6f), 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0.0f) return;
    const glm::vec3 g(0.0f, -9.81f * gravity, 0.0f);
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    // One pass ages, moves and packs the living particles in their order: a storm has thousands of
    // drops, and a second pass to drop the dead would move every one of them again.
    Particle* out = particles_.data();
    if (gravity == 0.0f && keep == 1.0f) {
        // Rain and other drops that keep their speed need no velocity update.
        for (Particle& p : particles_) {
            const float age = p.age + dt;
            if (age >= p.lifetime) continue;
            if (out != &p) *out = p;
            out->age = age;
            out->position += out->velocity * dt;
            ++out;
        }
    } else {
        for (Particle& p : particles_) {
            const float age = p.age + dt;
            if (age >= p.lifetime) continue;
            if (out != &p) *out = p;
            out->age = age;
            out->velocity = (out->velocity + g * dt) * keep;
            out->position += out->velocity * dt;
            ++out;
        }
    }
    particles_.resize(static_cast<std::size_t>(out - particles_.data()));

    if (!playing_) return;
    playClock_ += dt;
    if (!looping && playClock_ > duration) {
        playing_ = false;
        return;
    }
    const glm::vec3 origin = transform().position();
    emitCarry_ += emissionRate * sharedCountScale() * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    if (n > 0) emit(n, origin, startColor);
    if (burstCount > 0 && burstInterval > 0.0f) {
        burstClock_ -= dt;
        while (burstClock_ <= 0.0f) {
            burstClock_ += burstInterval;
            const glm::vec3 at =
                origin + (glm::vec3(random01(), random01(), random01()) * 2.0f - 1.0f) * burstRadius;
            const glm::vec4 c =
                randomHue ? glm::vec4(hueColor(random01()) * 0.8f + 0.2f, startColor.a) : startColor;
            emit(scaled(burstCount), at, c);
        }
    }
}

void ParticleEffect::onEnabled() {
    // Room for the whole cap now, at load, so an effect that starts mid-ride does not allocate then.
    particles_.reserve(static_cast<std::size_t>(cap()));
    if (playOnAwake && !startedOnce_) Play();
    startedOnce_ = true;
    if (Renderer* r = engine().service<Renderer>()) r->add(*this);
}

void ParticleEffect::onDisabled() {
    if (Renderer* r = engine().service<Renderer>()) r->remove(*this);
}

void ParticleEffect::onFrameStep() {
    simulate(time().deltaTime());
}

ParticleEffect::~ParticleEffect() {
    if (Engine* e = Engine::currentOrNull()) {
        if (Renderer* r = e->service<Renderer>()) r->remove(*this);
    }
}

}  // namespace moto
