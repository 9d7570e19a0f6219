// The vehicle components' names, fields and operations for scene files, scenarios and the game.
#include "platform/vehicles/VehicleTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/vehicles/BikeCameraRig.h"
#include "platform/vehicles/BikeEffects.h"
#include "platform/vehicles/BikeWheels.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/StuntMotorcycleController.h"

namespace moto {

// Publishes five vehicle component classes to the registry under fixed string names, so that other
// code can reach their data by name. Each block opens with add and chains its entries. A field
// entry binds a public member through its pointer, a computed entry goes through small lambdas,
// and an op entry binds a method that can be called by name. A computed entry with a single lambda
// has a getter and no setter, which suits values the component works out itself. The blocks don't
// depend on each other.
void registerVehicleTypes(Registry& registry) {
    using Bike = MotorbikeController;
    // mainBody, limitForwardSpeed, cameraViews and handling sit inside the nested settings object,
    // where a pointer to a member of Bike can't reach, so each gets a getter and setter pair. The
    // cameraViews getter returns a copy: to change the list, write a whole new one back. Writing
    // engineSoundOn calls setEngineSound instead of setting a flag directly.
    registry.add<Bike>("MotorbikeController")
        .computed<bool>("grounded", [](Bike& b) { return b.grounded(); })
        .computed<float>("speed", [](Bike& b) { return b.speed(); })
        .computed<float>("steer", [](Bike& b) { return b.steer(); })
        .computed<int>("currentGear", [](Bike& b) { return b.currentGear(); })
        .computed<float>("rpm", [](Bike& b) { return b.rpm(); })
        .computed<bool>("reversing", [](Bike& b) { return b.reversing(); })
        .field("crash", &Bike::crash)
        .computed<Handle<GameObject>>(
            "mainBody", [](Bike& b) { return b.settings.mainBody; },
            [](Bike& b, const Handle<GameObject>& h) { b.settings.mainBody = h; })
        .computed<float>(
            "limitForwardSpeed", [](Bike& b) { return b.settings.limitForwardSpeed; },
            [](Bike& b, const float& v) { b.settings.limitForwardSpeed = v; })
        .computed<std::vector<Handle<GameObject>>>(
            "cameraViews", [](Bike& b) { return b.settings.cameraViews; },
            [](Bike& b, const std::vector<Handle<GameObject>>& v) { b.settings.cameraViews = v; })
        .computed<std::string>(
            "handling", [](Bike& b) { return b.settings.handling; },
            [](Bike& b, const std::string& v) { b.settings.handling = v; })
        .field("controlMode", &Bike::controlMode)
        .field("forwardAmount", &Bike::forwardAmount)
        .field("backAmount", &Bike::backAmount)
        .field("steerAmount", &Bike::steerAmount)
        .field("nitro", &Bike::nitro)
        .field("handBrake", &Bike::handBrake)
        .field("engineSound", &Bike::engineSound)
        .field("landingSound", &Bike::landingSound)
        .field("skidSound", &Bike::skidSound)
        .field("windSound", &Bike::windSound)
        .computed<bool>(
            "engineSoundOn", [](Bike& b) { return b.engineSoundOn(); },
            [](Bike& b, const bool& on) { b.setEngineSound(on); })
        .computed<Handle<RigidBody>>("rigidBody", [](Bike& b) { return Handle<RigidBody>(b.rigidBody()); })
        .op("EngineSoundOn", &Bike::engineSoundOnOp)
        .op("EngineSoundOff", &Bike::engineSoundOffOp);

    using Rig = BikeCameraRig;
    // currentView can be written directly, while viewCount is worked out by the rig and has no
    // setter. The op strings are the public names and differ in case from the methods, so renaming
    // a method leaves callers by name unaffected.
    registry.add<Rig>("BikeCameraRig")
        .field("target", &Rig::target)
        .field("distance", &Rig::distance)
        .field("height", &Rig::height)
        .field("angle", &Rig::angle)
        .field("currentView", &Rig::currentView)
        .computed<int>("viewCount", [](Rig& r) { return r.viewCount(); })
        .field("resetCooldown", &Rig::resetCooldown)
        .field("resetCooldownTime", &Rig::resetCooldownTime)
        .field("nitroOverlay", &Rig::nitroOverlay)
        .field("nitroOpacity", &Rig::nitroOpacity)
        .field("followSharpness", &Rig::followSharpness)
        .field("clearance", &Rig::clearance)
        .op("ApplyControlMode", &Rig::applyControlMode)
        .op("NextView", &Rig::nextView)
        .op("ResetBike", &Rig::resetBike);

    using Wheels = BikeWheels;
    // The part handles and radii are set from outside; the three angles are results and can only
    // be read.
    registry.add<Wheels>("BikeWheels")
        .field("frontWheel", &Wheels::frontWheel)
        .field("rearWheel", &Wheels::rearWheel)
        .field("steering", &Wheels::steering)
        .field("frontFork", &Wheels::frontFork)
        .field("swingArm", &Wheels::swingArm)
        .field("frontRadius", &Wheels::frontRadius)
        .field("rearRadius", &Wheels::rearRadius)
        .computed<float>("frontAngle", [](Wheels& w) { return w.frontAngle(); })
        .computed<float>("rearAngle", [](Wheels& w) { return w.rearAngle(); })
        .computed<float>("steerAngle", [](Wheels& w) { return w.steerAngle(); });

    using Effects = BikeEffects;
    registry.add<Effects>("BikeEffects")
        .field("dust", &Effects::dust)
        .field("sparks", &Effects::sparks)
        .field("nitroFlame", &Effects::nitroFlame)
        .field("dustRate", &Effects::dustRate)
        .field("sparkRate", &Effects::sparkRate)
        .computed<bool>("scraping", [](Effects& e) { return e.scraping(); });

    using Stunt = StuntMotorcycleController;
    // Here handling, limitForwardSpeed and cameraViews are direct members, so plain fields do,
    // under the same names as the motorbike's. The crash flag differs: "crashed" here, "crash"
    // there. grounded follows the rear wheel alone, so a bike on its front wheel reads false. By
    // the header's factors, 20 metres per second gives a speed of 72 but counts as 54 against
    // limitForwardSpeed.
    registry.add<Stunt>("StuntMotorcycleController")
        .computed<float>("speed", [](Stunt& s) { return s.speed(); })
        .computed<bool>("grounded", [](Stunt& s) { return s.grounded(); })
        .computed<int>("currentGear", [](Stunt& s) { return s.currentGear(); })
        .computed<bool>("reversing", [](Stunt& s) { return s.reversing(); })
        .field("steerInput", &Stunt::steerInput)
        .field("throttleInput", &Stunt::throttleInput)
        .field("crashed", &Stunt::crashed)
        .field("handling", &Stunt::handling)
        .field("limitForwardSpeed", &Stunt::limitForwardSpeed)
        .field("engineSound", &Stunt::engineSound)
        .field("cameraViews", &Stunt::cameraViews);
}

}  // namespace moto
