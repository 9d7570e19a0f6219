// The second controller on the same raycast chassis, driven straight from the riding buttons.
#include "platform/vehicles/StuntMotorcycleController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/RideButton.h"
#include "platform/vehicles/RideButtonPanel.h"

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

// A slot the scene left out, an inactive button and an object without a RideButton all read as 0,
// the same as a button nobody presses.
float buttonInput(const RideButtonPanel& panel, RideButtonPanel::Slot slot) {
    const GameObject* o = panel.rideButtonObject(slot);
    const RideButton* b = o && o->activeInHierarchy() ? o->getComponent<RideButton>() : nullptr;
    return b ? b->rideInput() : 0.0f;
}

}  // namespace

RigidBody* StuntMotorcycleController::rigidBody() const {
    return gameObject().getComponent<RigidBody>();
}

// The limit is copied out of the handling data because the physics step compares against this
// member, so it can change during a ride while handling_ stays as loaded.
void StuntMotorcycleController::onCreated() {
    if (!handling.empty()) handling_ = loadBikeHandling(engine().assets(), handling);
    limitForwardSpeed = handling_.limitForwardSpeed;
}

void StuntMotorcycleController::onStarted() {
    if (RigidBody* body = rigidBody()) body->setMass(handling_.mass);
    setRideEngineSound(true);
}

void StuntMotorcycleController::setRideEngineSound(bool on) {
    AudioSource* s = engineSound.get();
    if (!s) return;
    s->setMute(!on);
    // Muting leaves the source playing, so switching the sound back on only starts it if it is not
    // already running.
    if (on && !s->isPlaying() && s->isActiveAndEnabled()) s->play();
}

void StuntMotorcycleController::onFrameStep() {
    using Slot = RideButtonPanel::Slot;
    if (const RideButtonPanel* panel = engine().findObjectOfType<RideButtonPanel>()) {
        const float gas = buttonInput(*panel, Slot::Gas);
        // Gas wins when both are held; the back button counts only while gas reads exactly 0.
        throttleInput = gas != 0.0f ? gas : buttonInput(*panel, Slot::Back);
        const float left = buttonInput(*panel, Slot::LeftSteer);
        steerInput = left < 0.0f ? left : buttonInput(*panel, Slot::RightSteer);
    }
    if (crashed) {
        throttleInput = 0.0f;
        steerInput = 0.0f;
    }
    if (AudioSource* s = engineSound.get()) {
        // The clip's own pitch a little lowered at rest, rising with the speed to the top speed.
        const float top = std::max(handling_.limitForwardSpeed / 2.7f * 3.6f, 1.0f);
        // Pitch runs from 0.8 at rest to 2.4 at top speed: a limit of 120 is about 160 km/h, so 80
        // km/h gives 0.8 + 1.6 * 0.5 = 1.6.
        s->setPitch(std::clamp(0.8f + 1.6f * speed_ / top, AudioSource::kMinPitch, AudioSource::kMaxPitch));
    }
}

void StuntMotorcycleController::onPhysicsStep() {
    RigidBody* body = rigidBody();
    PhysicsWorld* world = engine().service<PhysicsWorld>();
    if (!body || !world || body->isKinematic()) return;
    // The controller owns the body's constraints: a freeze set by others (the return to the saved
    // pose) lasts one step, as with the first controller.
    if (body->constraints() != FreezeNone) body->setConstraints(FreezeNone);
    // Repeated here because a crash can be set after the last frame step, which would leave old
    // input in place.
    if (crashed) {
        throttleInput = 0.0f;
        steerInput = 0.0f;
    }
    const BikeHandling& h = handling_;
    const float dt = time().deltaTime();
    const float thr = std::clamp(throttleInput, -1.0f, 1.0f);
    const float target = std::clamp(steerInput, -1.0f, 1.0f);
    // Steering moves at most steerSpeed * dt per step, so a rate of 4 with a 0.02 s step changes
    // it by up to 0.08.
    steer_ += std::clamp(target - steer_, -h.steerSpeed * dt, h.steerSpeed * dt);

    const glm::vec3 v = body->velocity();
    const float vLong = glm::dot(v, body->rotation() * glm::vec3(0.0f, 0.0f, -1.0f));
    // Kept in km/h, unlike the reading below: 20 m/s is 72 here and 54 there.
    speed_ = glm::length(v) * 3.6f;
    const float reading = glm::length(v) * 2.7f;  // the handling data's speed unit

    ChassisCommand cmd;
    cmd.balance = !crashed;
    if (thr > 0.0f) {
        reversing_ = false;
        if (reading < limitForwardSpeed) cmd.drive = thr * h.engineForce;
    } else if (thr < 0.0f) {
        // Backward input brakes above 1 m/s and then reverses. Once set, reversing_ keeps the bike
        // from returning to braking until the input changes.
        if (!reversing_ && vLong > 1.0f) {
            cmd.brake = -thr;
        } else {
            reversing_ = true;
            if (-vLong * 2.7f < h.reverseSpeed) cmd.drive = thr * h.reverseForce;
        }
    } else {
        // With no throttle, reverse holds until the bike rolls back at 0.3 m/s or slower.
        reversing_ = reversing_ && vLong < -0.3f;
    }
    int gear = 1;
    // Counts the shift points passed: with points 30, 45 and 70, a reading of 50 gives gear 3.
    for (float shift : h.gearSpeeds) gear += reading > shift ? 1 : 0;
    currentGear_ = reversing_ ? -1 : (reading < 2.0f && thr <= 0.0f ? 0 : gear);
    // Lean grows with speed, reaching half at a reading of 20 and full from 40 up.
    cmd.lean = steer_ * h.maxLean * std::clamp(reading / 40.0f, 0.0f, 1.0f);
    cmd.steerAngle =
        steer_ * glm::mix(h.maxSteerAngle, h.highSpeedSteerAngle, std::clamp(reading / 100.0f, 0.0f, 1.0f));
    chassis_.step(*body, *world, h, cmd, dt);
}

}  // namespace moto
