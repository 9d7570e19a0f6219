// Chase view with a clear line of sight, fixed views, button wiring, control mode and bike reset.
#include "platform/vehicles/BikeCameraRig.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/RideButton.h"
#include "platform/vehicles/VehicleRays.h"

#include <algorithm>
#include <cmath>

namespace moto {

// Trails a motorbike with the camera and, when the scene has a button panel, feeds that panel's
// buttons into the bike. onStarted prepares this: it finds the bike and the button objects,
// applies the stored control mode and places the camera. After that onFrameStep counts down the
// reset cooldown, copies the buttons into the bike, handles view changes and ends in follow, which
// sets the camera's pose. The chase view carries heading_, chasePoint_ and placed_ from frame to
// frame; a fixed view clears placed_ so that old smoothing is not resumed.
Handle<BikeCameraRig> BikeCameraRig::instance;

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
/// The chase view looks at this point above the bike's centre.
constexpr float kLookHeight = 0.8f;
/// The biggest bike with its rider fits in this ball round the bike's centre; the camera stays out
/// of it whatever stands in the way.
constexpr float kBikeRoom = 1.6f;
/// Farther than any bike rides in one frame.
constexpr float kPutBackDistance = 25.0f;

float moveTowards(float from, float to, float maxStep) {
    if (std::abs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}

}  // namespace

void BikeCameraRig::onCreated() {
    instance = this;
}

void BikeCameraRig::onDestroyed() {
    // If another rig has taken over the instance in the meantime, its handle must survive this
    // one's end.
    if (instance.get() == this) instance.reset();
}

void BikeCameraRig::onStarted() {
    // Bike 0 is the small one and gets the closer camera.
    if (PreferenceStore::shared().getInt("BikeNumber", 0) > 0) {
        distance = 6.5f;
        height = 2.5f;
    } else {
        distance = 5.5f;
        height = 2.0f;
    }
    angle = 2.32f;
    if (!target) target = engine().findObjectOfType<MotorbikeController>();
    if (!target) {
        const std::vector<RideVehicle*> others = RideVehicle::active(engine());
        if (!others.empty()) otherVehicle_ = &others.front()->rideComponent();
    }
    if (RideButtonPanel* panel = engine().findObjectOfType<RideButtonPanel>()) {
        hasPanel_ = true;
        for (int i = 0; i < RideButtonPanel::kSlotCount; ++i) {
            buttons_[static_cast<std::size_t>(i)] = panel->rideButtonObject(static_cast<Slot>(i));
        }
    }
    clearLatches();
    applyControlMode();
    snap();
}

RideVehicle* BikeCameraRig::vehicle() const {
    if (MotorbikeController* bike = target.get()) return bike;
    Component* other = otherVehicle_.get();
    return other ? dynamic_cast<RideVehicle*>(other) : nullptr;
}

RideButton* BikeCameraRig::button(Slot slot) const {
    const auto i = static_cast<std::size_t>(slot);
    GameObject* o = buttons_[i].get();
    if (!o) return nullptr;
    FoundButton& found = found_[i];
    // The component's handle reads as none once it is destroyed; then it is looked for again.
    if (found.object == o && found.component) return found.button;
    // Emptied before the search, so a miss leaves no stale pointer behind and the next read
    // searches again.
    found = FoundButton{};
    RideButton* b = o->getComponent<RideButton>();
    if (auto* c = dynamic_cast<Component*>(b)) found = FoundButton{o, Handle<Component>(c), b};
    return b;
}

float BikeCameraRig::input(Slot slot) const {
    const RideButton* b = button(slot);
    return b ? b->rideInput() : 0.0f;
}

bool BikeCameraRig::pressing(Slot slot) const {
    const RideButton* b = button(slot);
    return b && b->ridePressing();
}

unsigned BikeCameraRig::presses(Slot slot) const {
    const RideButton* b = button(slot);
    return b ? b->ridePresses() : 0u;
}

void BikeCameraRig::clearLatches() {
    // Presses from before the start are not this ride's.
    cameraLatch_ = PressLatch{false, presses(Slot::CameraSwitch)};
    controlLatch_ = PressLatch{false, presses(Slot::ControlSwitch)};
    resetLatch_ = PressLatch{false, presses(Slot::BikeReset)};
}

bool BikeCameraRig::risingEdge(Slot slot, PressLatch& latch) const {
    const unsigned count = presses(slot);
    const bool pressedSince = count != latch.presses;
    latch.presses = count;
    if (!pressing(slot)) {
        latch.held = false;
        return pressedSince;
    }
    if (latch.held && !pressedSince) return false;
    latch.held = true;
    return true;
}

void BikeCameraRig::showButton(Slot slot, bool shown) {
    if (GameObject* o = buttons_[static_cast<std::size_t>(slot)].get()) o->setActive(shown);
}

void BikeCameraRig::applyControlMode() {
    const bool tilt = PreferenceStore::shared().getString("control") == "tilt";
    if (RideVehicle* bike = vehicle()) bike->setRideControlMode(tilt ? ControlMode::Tilt : ControlMode::Touch);
    showButton(Slot::TiltBack, tilt);
    showButton(Slot::Back, !tilt);
    showButton(Slot::LeftSteer, !tilt);
    showButton(Slot::RightSteer, !tilt);
}

int BikeCameraRig::viewCount() const {
    const RideVehicle* bike = vehicle();
    return 1 + (bike ? static_cast<int>(bike->rideViews().size()) : 0);
}

void BikeCameraRig::nextView() {
    // With two fixed views the count is 3 and the order is 0, 1, 2, 0. A negative view counts as
    // 0.
    currentView = (std::max(currentView, 0) + 1) % viewCount();
    snap();
}

void BikeCameraRig::resetBike() {
    if (const TypeInfo* gameplay = Registry::global().find("GameManager")) {
        if (const OperationInfo* op = gameplay->operation("UpdatePlayerPosition")) {
            for (Component* c : engine().components()) {
                if (gameplay->isInstance(*c) && c->isActiveAndEnabled()) {
                    op->call(*c, {});
                    return;
                }
            }
        }
    }
    RideVehicle* bike = vehicle();
    RigidBody* body = bike ? bike->rideBody() : nullptr;
    if (!body) return;
    const float yaw = glm::radians(bike->rideComponent().transform().eulerAngles().y);
    body->setVelocity(glm::vec3(0.0f));
    body->setAngularVelocity(glm::vec3(0.0f));
    body->setRotation(glm::angleAxis(yaw, kUp));
    body->setPosition(body->position() + kUp * 0.5f);
    if (MotorbikeController* first = target.get()) first->crash = false;
}

void BikeCameraRig::wireButtons(MotorbikeController& bike) {
    bike.forwardAmount = input(Slot::Gas);
    if (bike.controlMode == ControlMode::Keyboard) return;
    bike.nitro = pressing(Slot::Nitro);
    bike.handBrake = pressing(Slot::HandBrake);
    bike.backAmount = bike.controlMode == ControlMode::Tilt ? input(Slot::TiltBack) : input(Slot::Back);
    const float left = input(Slot::LeftSteer);
    bike.steerAmount = left < 0.0f ? left : input(Slot::RightSteer);
    utilityButtons();
    const bool boosting = pressing(Slot::Nitro) && bike.speed() > 20.0f;
    nitroOpacity = moveTowards(nitroOpacity, boosting ? 1.0f : 0.0f, 0.1f);
    if (GameObject* overlay = nitroOverlay.get()) {
        if (auto* group = overlay->getComponent<CanvasGroup>()) group->alpha = nitroOpacity;
    }
}

void BikeCameraRig::utilityButtons() {
    if (risingEdge(Slot::CameraSwitch, cameraLatch_)) nextView();
    if (risingEdge(Slot::ControlSwitch, controlLatch_)) applyControlMode();
    if (risingEdge(Slot::BikeReset, resetLatch_) && resetCooldown <= 0.0f) {
        resetCooldown = resetCooldownTime;
        resetBike();
    }
}

void BikeCameraRig::onFrameStep() {
    const float dt = time().deltaTime();
    resetCooldown = std::max(0.0f, resetCooldown - dt);
    RideVehicle* bike = vehicle();
    if (!bike) return;
    if (hasPanel_) {
        if (MotorbikeController* first = target.get()) {
            wireButtons(*first);
        } else {
            utilityButtons();
        }
    }
    if (const Input* in = engine().service<Input>(); in && in->getKeyDown("C")) nextView();
    follow(*bike, dt, false);
}

void BikeCameraRig::snap() {
    if (RideVehicle* bike = vehicle()) follow(*bike, 0.0f, true);
}

void BikeCameraRig::follow(RideVehicle& bike, float dt, bool immediately) {
    Transform& cam = transform();
    if (currentView >= viewCount()) currentView = 0;
    // A fixed view stands at its entry's place from the bike, taken in the bike's heading alone like
    // the chase view, and looks at the bike as the chase does: a view that pitched and rolled with
    // the bike, or looked one fixed way, would spin through loops and lose a bike climbing one.
    const GameObject* view =
        currentView > 0 ? bike.rideViews()[static_cast<std::size_t>(currentView - 1)].get() : nullptr;
    if (currentView != shownView_) placed_ = false;  // a new view starts from a fresh pose
    shownView_ = currentView;
    const Transform& b = bike.rideComponent().transform();
    const glm::vec3 bikePos = b.position();
    // A bike put back at a save point (or anywhere far) starts a fresh chase pose there, rather than
    // the camera sweeping after it through the track.
    const bool putBack = placed_ && glm::length(bikePos - lastBikePos_) > kPutBackDistance;
    lastBikePos_ = bikePos;
    const bool fresh = immediately || !placed_ || putBack;
    const float blend = fresh ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
    // The heading ignores pitch and roll, so loops and wheelies do not swing the camera round.
    const glm::vec3 fwd = b.forward();
    const glm::vec3 flat(fwd.x, 0.0f, fwd.z);
    if (glm::length(flat) > 0.2f) heading_ = glm::normalize(glm::mix(heading_, glm::normalize(flat), blend));
    if (glm::length(heading_) < 1e-3f) heading_ = glm::vec3(0.0f, 0.0f, -1.0f);
    heading_ = glm::normalize(heading_);
    // Upside down under a roof, the top of a loop, the road is just above the bike: there the views
    // take the bike's own turn, behind it along the road and up towards the loop's middle.
    bool underRoof = false;
    if (PhysicsWorld* world = engine().service<PhysicsWorld>())
        underRoof = b.up().y < 0.0f && castPastSelf(*world, bike.rideObject(), bikePos, kUp, kLookHeight + clearance);
    const glm::vec3 up = underRoof ? b.up() : kUp;
    // No fixed view fits inside a loop: there every view is the chase, blended in and out.
    if (underRoof) view = nullptr;
    const glm::quat headingTurn = underRoof ? b.rotation() : glm::quatLookAt(heading_, kUp);

    const glm::vec3 wanted = view ? bikePos + headingTurn * view->transform().localPosition()
                                  : bikePos + headingTurn * glm::vec3(0.0f, height, distance);
    // A fixed view stands at its place; only the chase lags behind the bike.
    chasePoint_ = fresh || view ? wanted : glm::mix(chasePoint_, wanted, blend);
    placed_ = true;

    const glm::vec3 look = bikePos + up * kLookHeight;
    glm::vec3 eye = keepClear(bike, look, chasePoint_, up);
    glm::vec3 sight = look - eye;
    if (glm::length(sight) < 1e-3f) sight = heading_;
    const glm::quat facing = glm::quatLookAt(glm::normalize(sight), up);
    cam.setPositionAndRotation(eye,
                               facing * glm::angleAxis(glm::radians(-angle), glm::vec3(1.0f, 0.0f, 0.0f)));
}

glm::vec3 BikeCameraRig::keepClear(RideVehicle& bike, const glm::vec3& look, glm::vec3 eye,
                                   const glm::vec3& up) const {
    const glm::vec3 bikePos = bike.rideComponent().transform().position();
    // Keep the line of sight clear: pull the camera in front of whatever is between it and the bike.
    if (PhysicsWorld* world = engine().service<PhysicsWorld>()) {
        // Pulled in close, the camera cannot show the whole bike: first try lower places on the same
        // line behind it (under a loop's far side, below a roof), the first whose sight is clear.
        const glm::vec3 offset = eye - look;
        const auto clearSight = [&](const glm::vec3& to) {
            const float reach = glm::length(to);
            return reach > 1e-3f && !castPastSelf(*world, bike.rideObject(), look, to, reach + clearance);
        };
        if (!clearSight(offset)) {
            for (const float drop : {0.5f, 1.0f, 1.5f}) {
                const glm::vec3 lower = offset - up * (drop * (height + kLookHeight));
                if (clearSight(lower)) {
                    eye = look + lower;
                    break;
                }
            }
        }
        const glm::vec3 toEye = eye - look;
        const float reach = glm::length(toEye);
        if (reach > 1e-3f) {
            if (auto hit = castPastSelf(*world, bike.rideObject(), look, toEye, reach + clearance)) {
                eye = look + toEye / reach * std::max(0.2f, hit->distance - clearance);
            }
        }
        // Pulled in that far it would be inside the bike (lying against a wall, fallen under the
        // ground): look down on it from above instead, where that is clear.
        if (glm::length(eye - bikePos) < kBikeRoom) {
            const float rise = std::max(height, kBikeRoom);
            const auto above = castPastSelf(*world, bike.rideObject(), look, up, rise + clearance);
            const float clear = above ? above->distance - clearance : rise;
            if (clear + kLookHeight >= kBikeRoom) eye = look + up * clear;
        }
    }
    // Never inside the bike, even where nothing round it is clear.
    const glm::vec3 fromBike = eye - bikePos;
    if (glm::length(fromBike) < kBikeRoom) {
        const glm::vec3 away = glm::length(fromBike) > 1e-3f ? fromBike : up;
        eye = bikePos + glm::normalize(away) * kBikeRoom;
    }
    return eye;
}

}  // namespace moto
