// Rider input, the automatic gearbox, reverse, the speed limit and the sounds of the stunt bike.
#include "platform/vehicles/MotorbikeController.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicles/BikeSounds.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

/// Below this forward speed (m/s) a held back button reverses instead of braking.
constexpr float kReverseBelow = 1.0f;
/// The engine's pull fades to nothing over this much of the speed reading below the bike's limit.
constexpr float kLimitEase = 12.0f;

// Lands exactly on `to` once it is within one step, so the value cannot overshoot and swing around
// its goal: with a step of 0.1, 0.2 heading for 1 becomes 0.3, and 0.95 becomes 1. A step of 0
// leaves `from` as it is.
float moveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}

}  // namespace

RigidBody* MotorbikeController::rigidBody() const {
    return gameObject().getComponent<RigidBody>();
}

const Transform& MotorbikeController::rideShape() const {
    const GameObject* body = settings.mainBody.get();
    return body ? body->transform() : transform();
}

void MotorbikeController::reloadHandling() {
    if (settings.handling.empty()) return;
    handling_ = loadBikeHandling(engine().assets(), settings.handling);
    gearbox_ = Gearbox(handling_);
    settings.limitForwardSpeed = handling_.limitForwardSpeed;
    if (RigidBody* body = rigidBody()) body->setMass(handling_.mass);
}

void MotorbikeController::onCreated() {
    reloadHandling();
}

void MotorbikeController::onStarted() {
    // Set here as well because reloadHandling returns early without a handling name, which would
    // leave the default mass unapplied.
    if (RigidBody* body = rigidBody()) body->setMass(handling_.mass);
    // The scene's volumes are the full levels; the ride moves each source between silence and them.
    if (AudioSource* s = engineSound.get()) fullLevels_.engine = s->volume();
    if (AudioSource* s = skidSound.get()) fullLevels_.skid = s->volume();
    if (AudioSource* s = windSound.get()) fullLevels_.wind = s->volume();
    // Must come after the full levels are read above, or they would be recorded as 0 and the skid
    // and wind would stay silent all ride.
    for (AudioSource* s : {skidSound.get(), windSound.get()}) {
        if (s) s->setVolume(0.0f);
    }
    // The landing's sound is made now, not on the first landing in the middle of a ride.
    if (AudioSource* s = landingSound.get(); s && !s->clip.empty()) {
        if (AudioSystem* audio = engine().service<AudioSystem>()) audio->sound(s->clip);
    }
    // Muted already (by the ride's controller, or by the setting): every sound of the bike follows.
    if (PreferenceStore::shared().getInt("sound", 1) == 0) soundOn_ = false;
    // Called even when nothing changed, since this is also what starts the loops. The setting can
    // only switch the sound off, so an earlier mute survives.
    setEngineSound(soundOn_);
}

void MotorbikeController::startLoops() {
    // The loops play all ride long, silent when not heard, so that a frame never starts a voice.
    for (AudioSource* s : {engineSound.get(), skidSound.get(), windSound.get()}) {
        if (s && !s->isPlaying() && s->isActiveAndEnabled()) s->play();
    }
}

// Silences by the mute flag and leaves volumes alone: updateSound keeps writing them while muted,
// so unmuting in mid-ride comes back at the right level. Loops already playing are not restarted.
void MotorbikeController::setEngineSound(bool on) {
    soundOn_ = on;
    for (AudioSource* s : {engineSound.get(), landingSound.get(), skidSound.get(), windSound.get()}) {
        if (s) s->setMute(!on);
    }
    if (on) startLoops();
}

// Gas wins over back when both are held. The sign carries the direction: above 0 drives forward,
// below 0 brakes or reverses.
float MotorbikeController::throttle() const {
    return forwardAmount != 0.0f ? forwardAmount : backAmount;
}

void MotorbikeController::readKeyboard() {
    const Input* input = engine().service<Input>();
    if (!input) return;
    forwardAmount = input->getKey("W") ? 1.0f : 0.0f;
    backAmount = input->getKey("S") ? -1.0f : 0.0f;
    steerAmount = input->getKey("A") ? -1.0f : input->getKey("D") ? 1.0f : 0.0f;
    handBrake = input->getKey("Space");
    nitro = input->getKey("LeftShift") || input->getKey("Shift");
}

void MotorbikeController::onFrameStep() {
    updateSound();
}

void MotorbikeController::updateSound() {
    const float dt = time().deltaTime();
    const float thr = crash ? 0.0f : std::abs(std::clamp(throttle(), -1.0f, 1.0f));
    // Full load takes a quarter of a second to build from nothing. The throttle's size counts, not
    // its sign, so holding back also loads the engine. The gearbox has to be updated before its
    // revs are read for the pitch.
    load_ = moveTowards(load_, thr, 4.0f * dt);
    gearbox_.update(currentGear_, speed_, load_, dt);
    if (AudioSource* s = engineSound.get()) {
        s->setPitch(std::clamp(BikeSounds::enginePitch(gearbox_.currentRpm()), AudioSource::kMinPitch,
                               AudioSource::kMaxPitch));
        s->setVolume(fullLevels_.engine * BikeSounds::engineLevel(load_));
    }
    // A short ramp, so the skid starts and stops without a click.
    skid_ = moveTowards(skid_, BikeSounds::skidLevel(handBrake && !crash, grounded(), speed_), 8.0f * dt);
    if (AudioSource* s = skidSound.get()) s->setVolume(fullLevels_.skid * skid_);
    if (AudioSource* s = windSound.get()) {
        s->setVolume(fullLevels_.wind * BikeSounds::windLevel(speed_));
        s->setPitch(BikeSounds::windPitch(speed_));
    }
    // Takes over the landing speed left by onPhysicsStep and clears it even when nothing can be
    // played, so a landing is heard at most once and never late.
    if (landingToPlay_ > 0.0f) {
        const float level = BikeSounds::thumpLevel(landingToPlay_);
        AudioSource* s = landingSound.get();
        if (s && level > 0.0f && !s->clip.empty()) s->playOneShot(s->clip, level);
        landingToPlay_ = 0.0f;
    }
}

void MotorbikeController::onPhysicsStep() {
    RigidBody* body = rigidBody();
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!body || !world) {
        if (!warnedNoBody_) {
            Log::error("MotorbikeController on ", gameObject().path(),
                       body ? " finds no physics world" : " needs a RigidBody on its object",
                       "; the bike stays still");
            warnedNoBody_ = true;
        }
        return;
    }
    // The controller owns the body's constraints: a freeze set by others lasts one step.
    if (body->constraints() != FreezeNone) body->setConstraints(FreezeNone);
    const float dt = time().deltaTime();
    const BikeHandling& h = handling_;

    if (controlMode == ControlMode::Keyboard) readKeyboard();
    float steerInput = steerAmount;
    if (controlMode == ControlMode::Tilt) {
        const Input* input = engine().service<Input>();
        steerInput = input ? tiltCalibration.steer(input->acceleration().x) : 0.0f;
    }
    float thr = throttle();
    bool boost = nitro;
    bool brakeHard = handBrake;
    if (crash) {
        steerInput = 0.0f;
        thr = 0.0f;
        boost = false;
        brakeHard = false;
    }
    thr = std::clamp(thr, -1.0f, 1.0f);
    steer_ = moveTowards(steer_, std::clamp(steerInput, -1.0f, 1.0f), h.steerSpeed * dt);

    const glm::vec3 velocity = body->velocity();
    const glm::vec3 fwd = body->rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    const float vLong = glm::dot(velocity, fwd);
    speed_ = glm::length(velocity) * kSpeedFactor;

    forwardGear_ = gearbox_.forwardGear(speed_, forwardGear_);
    const int forwardGear = forwardGear_;
    const float gearShare = static_cast<std::size_t>(forwardGear) <= h.gearForce.size()
                                ? h.gearForce[static_cast<std::size_t>(forwardGear - 1)]
                                : 1.0f;
    // The engine eases off as the bike nears its limit rather than cutting out at it.
    const float limit = settings.limitForwardSpeed;
    const float pull = gearShare * std::clamp((limit - speed_) / kLimitEase, 0.0f, 1.0f);

    ChassisCommand cmd;
    cmd.balance = !crash;
    cmd.handBrake = brakeHard;
    if (thr > 0.0f) {
        reversing_ = false;
        if (vLong < -kReverseBelow) {
            cmd.brake = thr;
        } else if (speed_ < limit) {
            cmd.drive = thr * h.engineForce * pull + (boost ? h.nitroForce : 0.0f);
        }
    } else if (thr < 0.0f) {
        if (!reversing_ && vLong > kReverseBelow) {
            cmd.brake = -thr;
        } else {
            reversing_ = true;
            if (-vLong * kSpeedFactor < h.reverseSpeed) cmd.drive = thr * h.reverseForce;
        }
    } else {
        reversing_ = reversing_ && vLong < -0.3f;
    }

    if (reversing_) {
        currentGear_ = -1;
    } else if (speed_ < 2.0f && thr <= 0.0f) {
        currentGear_ = 0;
    } else {
        currentGear_ = forwardGear;
    }

    const float pace = std::clamp(speed_ / 40.0f, 0.0f, 1.0f);
    cmd.lean = steer_ * h.maxLean * pace;
    cmd.steerAngle =
        steer_ * glm::mix(h.maxSteerAngle, h.highSpeedSteerAngle, std::clamp(speed_ / 100.0f, 0.0f, 1.0f));
    cmd.wheelie = !crash && thr >= h.wheelieThrottle && speed_ > 3.0f && speed_ < h.wheelieMaxSpeed;
    if (body->isKinematic()) return;
    chassis_.step(*body, *world, h, cmd, dt);
    if (!chassis_.anyGrounded()) {
        airTime_ += dt;
    } else {
        // The speed at which it came down, read before the suspension took it.
        if (airTime_ >= BikeSounds::kMinAirSeconds)
            landingToPlay_ = std::max(landingToPlay_, std::max(-velocity.y, 0.0f));
        airTime_ = 0.0f;
    }
}

}  // namespace moto
