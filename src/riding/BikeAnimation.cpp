// Each frame the rider's animator gets the bike's speed, steering and ground; a hurdle throws him off.
#include "riding/BikeAnimation.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/vehicles/MotorbikeController.h"
#include "riding/RiderRig.h"
#include "riding/StuntCamera.h"

namespace moto {

// Keeps the rider figure in step with the bike: seated and animated while riding, thrown off by a
// hurdle, put back after a rest. Creation looks up the components and records the seat pose; the
// frame step then counts down, probes ahead, reseats and feeds the animator, in that order. The
// shared timer links the two states: a crash sets it to RestTime, and the rider is reseated on
// frames where it is zero. Stunts run beside this, with a routine that undoes their camera and
// slow motion.
void BikeAnimation::onCreated() {
    GameObject* bike = myBike.get();
    GameObject* rider = player.get();
    if (bike) BikeScript = bike->getComponent<MotorbikeController>();
    if (rider) {
        animator = rider->getComponent<Animator>();
        myPosition = rider->transform().localPosition();
        myRotation = rider->transform().localRotation();
    }
    // This only reports. Creation carries on, and the frame step makes its own check before using
    // the handles.
    if (!bike || !rider || !BikeScript || !animator || !eventPoint) {
        Log::error("BikeAnimation on ", gameObject().path(),
                   ": needs myBike with a MotorbikeController, player with an Animator, and eventPoint; ",
                   "the rider is left alone");
    }
    DisableRagdoll(true);
    if (bike) bikeRigidbody = bike->getComponent<RigidBody>();
    if (Animator* a = animator.get()) a->addIKReceiver(*this);
}

// The animator was given a reference to this component, so it has to be withdrawn before the
// component goes.
void BikeAnimation::onDestroyed() {
    if (Animator* a = animator.get()) a->removeIKReceiver(*this);
}

// A crash passes true and reseating passes false. ragdollOffFor_ remembers the rider last handled
// with false, so reseat, which runs on frame after frame, doesn't repeat the switch, yet does it
// again for a newly assigned player.
void BikeAnimation::DisableRagdoll(bool active) {
    GameObject* rider = player.get();
    if (rider) RiderRig::setRagdoll(*rider, active);
    ragdollOffFor_ = active ? Handle<GameObject>() : player;
}

void BikeAnimation::onFrameStep() {
    MotorbikeController* bike = BikeScript.get();
    GameObject* probe = eventPoint.get();
    Animator* rider = animator.get();
    // crash, stunt and reseat use these handles without testing them, so this check must stay
    // ahead of them.
    if (!bike || !probe || !rider || !player) return;
    const float dt = time().deltaTime();

    // Counting down before the probe gives a new crash its full RestTime. With a RestTime of 0 the
    // rider is reseated in the same frame.
    if (timer != 0.0f) timer = RiderRig::moveTowards(timer, 0.0f, dt);

    // Only a fast bike trips or takes off from what is ahead: a slow one casts no probe at all.
    if (bike->speed() > 50.0f) {
        const glm::vec3 direction = RiderRig::probeDirection(probe->transform(), bike->grounded());
        if (const std::optional<RaycastHit> hit = RiderRig::probe(*this, probe->transform(), direction)) {
            if (RiderRig::isHurdle(*hit->collider, *this)) crash();
            if (hit->collider->compareTag("rotate")) stunt(hit->collider->gameObject());
        }
    }

    if (timer == 0.0f) reseat();
    if (!rider->enabled()) return;

    // This reads grounded as the previous frame left it. In the air the steering fades to centre
    // at 10 units a second.
    steer = grounded ? bike->steer() : RiderRig::moveTowards(steer, 0.0f, 10.0f * dt);
    if (bike->grounded()) {
        grounded = true;
        groundedTime = 2.0f;
    } else {
        // From 2.0 at 10 a second, the rider counts as airborne only after 0.2 seconds off the
        // ground, so short hops don't switch the animation.
        groundedTime = RiderRig::moveTowards(groundedTime, 0.0f, 10.0f * dt);
        if (groundedTime == 0.0f) grounded = false;
    }
    // Negative only when reversing in gear 0 or below: a speed of 12 becomes -12 there, but stays
    // 12 in gear 1.
    speed = bike->currentGear() <= 0 && bike->reversing() ? -bike->speed() : bike->speed();
    rider->setFloat("speed", speed);
    rider->setFloat("right", steer * 2.0f);
    rider->setBool("grounded", grounded);
}

void BikeAnimation::crash() {
    GameObject& rider = *player.get();
    // A second hurdle while he is already off only restarts the countdown.
    if (rider.parent()) {
        if (AudioSource* sound = crashSound.get()) sound->play();
        rider.setParent(nullptr, true);
    }
    DisableRagdoll(true);
    animator->setEnabled(false);
    BikeScript->crash = true;
    timer = RestTime;
}

void BikeAnimation::stunt(GameObject& trigger) {
    GameObject* holder = trigger.parent() ? trigger.parent() : &trigger;
    Camera* cam = holder->getComponentInChildren<Camera>();
    if (!cam && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        Log::error("BikeAnimation on ", gameObject().path(), ": the stunt trigger ", trigger.path(),
                   " has no camera beside it; the stunt plays on the bike's camera");
    }
    if (Camera* chase = bikeCam.get(); chase && cam) chase->setEnabled(false);
    // Must be read before the next line enables the camera. The probe can meet the same trigger on
    // several frames, and only the first should place the camera.
    const bool starting = cam && !cam->enabled();
    if (cam) cam->setEnabled(true);
    // Set down where this stunt can be seen whole, on the frame it starts.
    if (StuntCamera* placer = cam ? cam->gameObject().getComponent<StuntCamera>() : nullptr;
        placer && starting)
        placer->begin(*BikeScript.get());
    if (Animator* body = mainBodyAnimator.get()) {
        body->setEnabled(true);
        body->setBool("IsStunt", true);
    }
    engine().time().setTimeScale(0.5f);
    startRoutine(DisablemainBodyAnimator(Handle<Camera>(cam)));
}

// Takes a handle, not a pointer, because the camera may be gone once the wait ends. A stunt camera
// that is also the bike's camera is left on.
Routine BikeAnimation::DisablemainBodyAnimator(Handle<Camera> Stunt_Cam) {
    co_await waitSeconds(1.0f);
    engine().time().setTimeScale(1.0f);
    if (Camera* chase = bikeCam.get()) chase->setEnabled(true);
    if (Camera* cam = Stunt_Cam.get(); cam && cam != bikeCam.get()) cam->setEnabled(false);
    if (Animator* body = mainBodyAnimator.get()) {
        body->setBool("IsStunt", false);
        body->setEnabled(false);
    }
}

void BikeAnimation::reseat() {
    MotorbikeController& bike = *BikeScript.get();
    animator->setEnabled(true);
    if (!player.get() || ragdollOffFor_.get() != player.get()) DisableRagdoll(false);
    GameObject* seat = bike.settings.mainBody.get();
    RiderRig::seat(*player.get(), seat ? *seat : bike.gameObject(), myPosition, myRotation);
    // The rest runs once per crash; without this return the push and the turn upright would repeat
    // every frame. A crash flag raised elsewhere while the timer is zero is also cleared here.
    if (!bike.crash) return;
    if (RigidBody* body = bikeRigidbody.get()) {
        body->addForce(glm::vec3(0.0f, 10000.0f, 0.0f), ForceMode::Force);
        // Upright, facing where the bike's object faces now.
        body->setRotation(Transform::fromEuler({0.0f, transform().eulerAngles().y, 0.0f}));
    }
    bike.crash = false;
}

// Skipped while the rider is thrown off, since crash disables the animator. placeLimbs gets both
// the signed speed of the last frame step and the bike's own reading.
void BikeAnimation::onIKPass(int) {
    Animator* rider = animator.get();
    if (!rider || !rider->enabled()) return;
    const MotorbikeController* bike = BikeScript.get();
    RiderRig::placeLimbs(*rider, IKPoints, ikActive, speed, bike ? bike->speed() : 0.0f);
}

void BikeAnimation::registerType(Registry& registry) {
    using B = BikeAnimation;
    // Running state is writable too: a positive timer set by name holds off reseating until it has
    // counted down.
    registry.add<B>("BikeAnimation")
        .field("mainBodyAnimator", &B::mainBodyAnimator)
        .field("bikeCam", &B::bikeCam)
        .field("StuntCam", &B::StuntCam)
        .field("animator", &B::animator)
        .field("ikActive", &B::ikActive)
        .field("RestTime", &B::RestTime)
        .computed<std::vector<Handle<GameObject>>>(
            "IKPoints", [](B& b) { return RiderRig::toList(b.IKPoints); },
            [](B& b, const std::vector<Handle<GameObject>>& list) {
                RiderRig::fromList(list, b.IKPoints, b);
            })
        .field("myBike", &B::myBike)
        .field("player", &B::player)
        .field("eventPoint", &B::eventPoint)
        .field("crashSound", &B::crashSound)
        .field("bikeRigidbody", &B::bikeRigidbody)
        .field("BikeScript", &B::BikeScript)
        .field("myPosition", &B::myPosition)
        .field("myRotation", &B::myRotation)
        .field("timer", &B::timer)
        .field("steer", &B::steer)
        .field("speed", &B::speed)
        .field("groundedTime", &B::groundedTime)
        .field("grounded", &B::grounded)
        .op("DisableRagdoll", &B::DisableRagdoll);
}

}  // namespace moto
