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
#include <limits>
#include <utility>

namespace moto {
namespace {

// Simulates particles held in parallel arrays, the living in one window from first_ to end_,
// oldest first. Each step simulate ages them, lets removeDead take the expired out of the window,
// moves the rest and then appends new ones by rate and by burst. Since births go at the end and
// all age by the same step, ages never rise along the window, and removeDead depends on that.
// While no force changes the velocities, the arrays hold birth places and the present position is
// worked out on reading. One scale shared by all effects multiplies emission, bursts and caps.
float& sharedCountScale() {
    static float scale = 1.0f;
    return scale;
}

/// A count of particles under the shared scale.
int scaled(int count) {
    // Rounds to the nearest count, halves away from zero: 5 at a scale of 0.5 is 2.5 and gives 3.
    return static_cast<int>(std::lround(static_cast<float>(count) * sharedCountScale()));
}

/// Calls f on every array of the particles: what is done to one is done to all.
template <class Store, class F>
void eachArray(Store& p, F f) {
    for (std::vector<float>* a : {&p.x, &p.y, &p.z, &p.vx, &p.vy, &p.vz, &p.age, &p.lifetime}) f(*a);
    f(p.color);
}

// A fully saturated colour for a hue from 0 to 1 round the colour wheel. Each channel is a clamped
// triangle wave shifted by a third: hue 0 gives distances 3, 1, 1, less one is 2, 0, 0, clamped to
// pure red.
glm::vec3 hueColor(float hue) {
    const glm::vec3 k(0.0f, 2.0f / 3.0f, 1.0f / 3.0f);
    const glm::vec3 p = glm::abs(glm::fract(glm::vec3(hue) + k) * 6.0f - 3.0f);
    return glm::clamp(p - 1.0f, 0.0f, 1.0f);
}

}  // namespace

// Fields a branch does not name, such as maxParticles, keep their values, and an unknown name
// changes nothing. Living particles stay, but colorOf and sizeOf read the fields at each call, so
// they take on the new end colour and sizes at once.
void ParticleEffect::setPreset(const std::string& name) {
    if (name == "sparks") {
        looping = true, emissionRate = 60.0f, burstCount = 0, lifetime = 0.6f, speed = 6.0f,
        spreadAngle = 35.0f;
        emitterSize = glm::vec3(0.0f), gravity = 1.0f, drag = 0.5f, startSize = 0.08f, endSize = 0.02f;
        startColor = {1.0f, 0.9f, 0.5f, 1.0f}, endColor = {1.0f, 0.35f, 0.05f, 0.0f};
        randomHue = false, additive = true, stretch = true;
    } else if (name == "fireworks") {
        // With a rate of 0 all births come from the bursts, and 180 degrees throws them in every
        // direction.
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
    // Only a start from rest resets the clock, so calling Play on a running effect does not
    // lengthen its duration.
    if (!playing_) playClock_ = 0.0f;
    playing_ = true;
}

void ParticleEffect::Stop() {
    // Only emission ends: simulate goes on until the living particles have died.
    playing_ = false;
}

void ParticleEffect::Clear() {
    first_ = end_ = 0;
    // Infinity is the neutral start for the minimum that emit takes, so the next birth sets the
    // value.
    shortestLifetime_ = std::numeric_limits<float>::infinity();
}

void ParticleEffect::Emit(int count) {
    if (count > 0) emit(scaled(count), transform().position(), startColor);
}

float ParticleEffect::countScale() {
    return sharedCountScale();
}

void ParticleEffect::setCountScale(float scale) {
    // The finite test is needed for NaN, which would pass the comparison with 0 and spoil every
    // count.
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::error("particle count scale must be a number of 0 or more, not ", scale, "; keeping ",
                   sharedCountScale());
        return;
    }
    sharedCountScale() = scale;
}

int ParticleEffect::cap() const {
    // A negative maxParticles counts as 0; converted to an unsigned size it would become enormous.
    return std::max(0, scaled(maxParticles));
}

void ParticleEffect::reserve(std::size_t count) {
    // Twice the cap: the living slide down at most once per cap's worth of births.
    const std::size_t size = 2 * count;
    // The arrays only ever grow. A resize may move them, which leaves spans handed out by
    // particles() dangling.
    if (store_.age.size() < size) eachArray(store_, [size](auto& a) { a.resize(size); });
}

void ParticleEffect::makeRoom(std::size_t count) {
    // Tries the free end first, then sliding down, then growing. With 200 slots, a window from 120
    // to 190 and 20 births, 210 does not fit, so the 70 living move to the front and the births
    // follow from slot 70.
    if (end_ + count <= store_.age.size()) return;
    if (first_ > 0) {
        // Source and target may overlap; copying forwards to a lower place is still correct.
        eachArray(store_, [this](auto& a) { std::copy(a.begin() + first_, a.begin() + end_, a.begin()); });
        end_ -= first_;
        first_ = 0;
    }
    // A cap raised since the effect was enabled.
    if (end_ + count > store_.age.size()) reserve(std::max(end_ + count, static_cast<std::size_t>(cap())));
}

ParticleEffect::Particles ParticleEffect::particles() const {
    const std::size_t n = end_ - first_;
    const auto window = [this, n](const auto& a) { return std::span(a.data() + first_, n); };
    Particles p;
    p.age = window(store_.age), p.lifetime = window(store_.lifetime), p.color = window(store_.color);
    p.x_ = window(store_.x), p.y_ = window(store_.y), p.z_ = window(store_.z);
    p.vx_ = window(store_.vx), p.vy_ = window(store_.vy), p.vz_ = window(store_.vz);
    p.fromBirth_ = fromBirth_;
    return p;
}

glm::vec3 ParticleEffect::Particles::position(std::size_t i) const {
    const glm::vec3 at(x_[i], y_[i], z_[i]);
    // A drop born at height 30 with a vertical speed of -14 is at 23 when its age is 0.5.
    return fromBirth_ ? at + velocity(i) * age[i] : at;
}

float ParticleEffect::random01() {
    // xorshift: cheap, and the same effect plays the same way on every run.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The upper 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::emit(int count, const glm::vec3& origin, const glm::vec4& color) {
    // Births beyond the cap are dropped: with a cap of 100 and 90 living, a call for 20 makes 10.
    const int room = std::min(count, cap() - particleCount());
    if (room <= 0) return;
    makeRoom(static_cast<std::size_t>(room));
    const Transform& t = transform();
    const glm::vec3 up = t.up(), right = t.right(), forward = t.forward();
    // The height z is drawn evenly between this cosine and 1, which spreads directions evenly
    // because equal heights on a sphere have equal areas. An angle of 0 leaves only straight up;
    // 180 gives -1 and so the whole sphere.
    const float cosMax = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    Store& ps = store_;
    for (int i = 0; i < room; ++i) {
        // A uniform direction inside the cone around the emitter's up axis.
        const float z = 1.0f - random01() * (1.0f - cosMax);
        const float phi = random01() * glm::two_pi<float>();
        // Rounding may take z just past 1, and the root of a negative number would be NaN.
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 dir = up * z + right * (s * std::cos(phi)) + forward * (s * std::sin(phi));
        // The offset reaches half the box to each side, along the emitter's own axes: a size of 30
        // gives -15 to 15.
        const glm::vec3 jitter = (glm::vec3(random01(), random01(), random01()) - 0.5f) * emitterSize;
        const glm::vec3 position = origin + right * jitter.x + up * jitter.y - forward * jitter.z;
        const glm::vec3 velocity = dir * speed * (0.6f + 0.4f * random01());
        // Lives vary from 75 to 125 percent of the setting: 1.2 seconds becomes 0.9 to 1.5.
        const float life = lifetime * (0.75f + 0.5f * random01());
        const std::size_t k = end_++;
        ps.x[k] = position.x, ps.y[k] = position.y, ps.z[k] = position.z;
        ps.vx[k] = velocity.x, ps.vy[k] = velocity.y, ps.vz[k] = velocity.z;
        // At age 0 the birth place and the present place are the same, so the position is right
        // whichever way fromBirth_ says to read it.
        ps.age[k] = 0.0f;
        ps.lifetime[k] = life;
        ps.color[k] = color;
        // This is a lower bound and may belong to a particle already dead; removeDead then merely
        // checks a few more.
        shortestLifetime_ = std::min(shortestLifetime_, life);
    }
}

glm::vec4 ParticleEffect::colorOf(std::size_t i) const {
    const std::size_t k = first_ + i;
    const glm::vec4& c = store_.color[k];
    const float t = std::clamp(store_.age[k] / std::max(store_.lifetime[k], 1e-6f), 0.0f, 1.0f);
    // With random hues only the alpha moves towards endColor, so each burst keeps its own colour.
    if (randomHue) return {glm::vec3(c), c.a + (endColor.a - c.a) * t};
    return c + (endColor - c) * t;
}

float ParticleEffect::sizeOf(std::size_t i) const {
    const std::size_t k = first_ + i;
    const float t = std::clamp(store_.age[k] / std::max(store_.lifetime[k], 1e-6f), 0.0f, 1.0f);
    return startSize + (endSize - startSize) * t;
}

void ParticleEffect::age(float dt) {
    float* a = store_.age.data();
    for (std::size_t i = first_; i < end_; ++i) a[i] += dt;
}

void ParticleEffect::removeDead() {
    Store& p = store_;
    float* const age = p.age.data();
    float* const life = p.lifetime.data();
    const float* old =
        std::partition_point(age + first_, age + end_, [this](float a) { return a >= shortestLifetime_; });
    const std::size_t front = static_cast<std::size_t>(old - age);
    const auto dead = [age, life](std::size_t i) { return age[i] >= life[i]; };
    std::size_t last = front;
    while (last > first_ && !dead(last - 1)) --last;
    if (last == first_) return;
    // The living older than the youngest dead one move up one by one to close the gaps, in order;
    // the rest stay where they are.
    float *const x = p.x.data(), *const y = p.y.data(), *const z = p.z.data();
    float *const vx = p.vx.data(), *const vy = p.vy.data(), *const vz = p.vz.data();
    glm::vec4* const color = p.color.data();
    // Ages 5, 4, 3, 2 with lives 4, 6, 2.5, 6: the first and third are dead, so the second moves
    // into the third's slot and the window starts there, leaving ages 4, 2.
    std::size_t to = last - 1;
    // Going from young to old, the target slot is always above the one read, so no living particle
    // is overwritten before it has moved.
    for (std::size_t i = to; i-- > first_;) {
        if (dead(i)) continue;
        x[to] = x[i], y[to] = y[i], z[to] = z[i];
        vx[to] = vx[i], vy[to] = vy[i], vz[to] = vz[i];
        age[to] = age[i], life[to] = life[i], color[to] = color[i];
        --to;
    }
    first_ = to + 1;
    if (first_ == end_) {
        // An empty window returns to the front, which frees all the room without a copy.
        first_ = end_ = 0;
        shortestLifetime_ = std::numeric_limits<float>::infinity();
    }
}

void ParticleEffect::move(float dt) {
    Store& p = store_;
    const std::size_t b = first_, e = end_;
    // The settings are the same for every particle: each is one whole-array loop or none.
    if (gravity != 0.0f) {
        const float fall = -9.81f * gravity * dt;
        float* vy = p.vy.data();
        for (std::size_t i = b; i < e; ++i) vy[i] += fall;
    }
    // Held at 0 so that strong drag in a long step stops a particle instead of reversing it: a
    // drag of 1.2 over 1 second would give -0.2.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    if (keep != 1.0f) {
        for (std::vector<float>* axis : {&p.vx, &p.vy, &p.vz}) {
            float* v = axis->data();
            for (std::size_t i = b; i < e; ++i) v[i] *= keep;
        }
    }
    const std::pair<std::vector<float>*, const std::vector<float>*> axes[] = {
        {&p.x, &p.vx}, {&p.y, &p.vy}, {&p.z, &p.vz}};
    for (const auto& [position, velocity] : axes) {
        float* x = position->data();
        const float* v = velocity->data();
        for (std::size_t i = b; i < e; ++i) x[i] += v[i] * dt;
    }
}

void ParticleEffect::setFromBirth(bool fromBirth) {
    if (fromBirth == fromBirth_) return;
    // Where they were born if they had always kept their speed, or where they are now.
    const float sign = fromBirth ? -1.0f : 1.0f;
    // At 10 with speed 2 and age 3, a particle is stored as 4, and adding the same 6 brings it
    // back.
    Store& p = store_;
    const float* age = p.age.data();
    const std::pair<std::vector<float>*, const std::vector<float>*> axes[] = {
        {&p.x, &p.vx}, {&p.y, &p.vy}, {&p.z, &p.vz}};
    for (const auto& [position, velocity] : axes) {
        float* x = position->data();
        const float* v = velocity->data();
        for (std::size_t i = first_; i < end_; ++i) x[i] += sign * v[i] * age[i];
    }
    fromBirth_ = fromBirth;
}

void ParticleEffect::simulate(float dt) {
    if (dt <= 0.0f || (!playing_ && first_ == end_)) return;
    // Without gravity or drag (rain) a particle's age says where it is.
    setFromBirth(gravity == 0.0f && std::max(0.0f, 1.0f - drag * dt) == 1.0f);
    // Ageing must follow the switch above, which converts positions with the ages they were stored
    // for.
    age(dt);
    removeDead();
    if (!fromBirth_) move(dt);

    if (!playing_) return;
    playClock_ += dt;
    // The step that passes the duration emits nothing more; the living carry on.
    if (!looping && playClock_ > duration) {
        playing_ = false;
        return;
    }
    const glm::vec3 origin = transform().position();
    // The fraction is carried over so low rates still emit: 60 a second at 0.01 s adds 0.6, giving
    // no particle, then one with 0.2 left.
    emitCarry_ += emissionRate * sharedCountScale() * dt;
    const int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    if (n > 0) emit(n, origin, startColor);
    // An interval of 0 or less would keep the loop below from ending.
    if (burstCount > 0 && burstInterval > 0.0f) {
        burstClock_ -= dt;
        // A long step catches up on its bursts: with the clock at 0, an interval of 0.7 and a step
        // of 1.5, it goes -1.5, -0.8, -0.1, 0.6 and fires three.
        while (burstClock_ <= 0.0f) {
            burstClock_ += burstInterval;
            const glm::vec3 at =
                origin + (glm::vec3(random01(), random01(), random01()) * 2.0f - 1.0f) * burstRadius;
            // The hue is lifted so that no channel is below 0.2: red becomes 1, 0.2, 0.2.
            const glm::vec4 c =
                randomHue ? glm::vec4(hueColor(random01()) * 0.8f + 0.2f, startColor.a) : startColor;
            emit(scaled(burstCount), at, c);
        }
    }
}

void ParticleEffect::onEnabled() {
    // Room for the whole cap now, at load, so an effect that starts mid-ride does not allocate then.
    reserve(static_cast<std::size_t>(cap()));
    // Enabling the effect again does not restart one that was stopped or had finished.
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
    // The engine may already be gone when the component is destroyed, so it is looked up without
    // assuming there is one.
    if (Engine* e = Engine::currentOrNull()) {
        if (Renderer* r = e->service<Renderer>()) r->remove(*this);
    }
}

}  // namespace moto
