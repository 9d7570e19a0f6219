// Rider input, the automatic gearbox, reverse, the speed limit and the engine sound of the stunt bike.
#include "platform/vehicles/MotorbikeController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

/// Below this forward speed (m/s) a held back button reverses instead of braking.
constexpr float kReverseBelow = 1.0f;

float moveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}

}  // namespace

RigidBody* MotorbikeController::rigidBody() const {
    return gameObject().getComponent<RigidBody>();
}

void MotorbikeController::reloadHandling() {
    if (settings.handling.empty()) return;
    handling_ = loadBikeHandling(bikeHandlingPath(engine().assetsDir(), settings.handling));
    settings.limitForwardSpeed = handling_.limitForwardSpeed;
    if (RigidBody* body = rigidBody()) body->setMass(handling_.mass);
}

void MotorbikeController::onCreated() {
    reloadHandling();
}

void MotorbikeController::onStarted() {
    if (RigidBody* body = rigidBody()) body->setMass(handling_.mass);
    if (PreferenceStore::shared().getInt("sound", 1) == 0) setEngineSound(false);
}

void MotorbikeController::setEngineSound(bool on) {
    soundOn_ = on;
    AudioSource* source = engineSound.get();
    if (!source) return;
    source->setMute(!on);
    if (on && !source->isPlaying() && source->isActiveAndEnabled()) source->play();
}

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
    AudioSource* source = engineSound.get();
    if (!source) return;
    const float limit = std::max(settings.limitForwardSpeed, 1.0f);
    source->setPitch(
        std::clamp(0.7f + 1.3f * speed_ / limit, AudioSource::kMinPitch, AudioSource::kMaxPitch));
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

    int forwardGear = 1;
    for (float shift : h.gearSpeeds) {
        if (speed_ > shift) ++forwardGear;
    }
    forwardGear = std::min(forwardGear, std::max(1, static_cast<int>(h.gearForce.size())));
    const float gearShare =
        h.gearForce.empty() ? 1.0f : h.gearForce[static_cast<std::size_t>(forwardGear - 1)];

    ChassisCommand cmd;
    cmd.balance = !crash;
    cmd.handBrake = brakeHard;
    if (thr > 0.0f) {
        reversing_ = false;
        if (vLong < -kReverseBelow) {
            cmd.brake = thr;
        } else if (speed_ < settings.limitForwardSpeed) {
            cmd.drive = thr * h.engineForce * gearShare + (boost ? h.nitroForce : 0.0f);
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
}

}  // namespace moto
