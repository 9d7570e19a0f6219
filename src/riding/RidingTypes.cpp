// The riding components' names, fields and operations, exactly as the scenes and scenarios use them.
#include "riding/RidingTypes.h"

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/MotorbikeController.h"
#include "riding/BarrelsExplosion.h"
#include "riding/BikeAnimation.h"
#include "riding/BoostCarSpeed.h"
#include "riding/ButtonLayout.h"
#include "riding/ButtonUI.h"
#include "riding/CameraScript.h"
#include "riding/CarLifter.h"
#include "riding/ChangePlayerInGamePlayTest.h"
#include "riding/Controls.h"
#include "riding/GameControl.h"
#include "riding/HideShowPlayer.h"
#include "riding/InVisibleGround.h"
#include "riding/InputEvents.h"
#include "riding/Limit_rotation.h"
#include "riding/MotorcycleRiderAnimation.h"
#include "riding/MoveObjectStart.h"
#include "riding/MyTouch.h"
#include "riding/MyTouchManage.h"
#include "riding/NewBehaviourScript.h"
#include "riding/RotateObject.h"
#include "riding/SmoothCamera2D.h"
#include "riding/SpeedCheckPoint.h"
#include "riding/StuntCamera.h"
#include "riding/TiltSteering.h"
#include "riding/Tyre.h"

namespace moto {

// Binds component classes to the string names under which the registry finds them, together with
// the fields and operations reachable by name. Some classes are described inline by the chain on
// registry.add; the others receive the registry in their own registerType, so that rules such as
// RotateObject's finite check on speed stay beside the class. The strings are separate from the
// C++ identifiers: a member can be renamed freely, but a changed string breaks whatever looks it
// up.
void registerRidingTypes(Registry& registry) {
    // The held pointer record and the press count get no entry here, so they can't be reached by
    // these names.
    registry.add<InputEvents>("InputEvents")
        .field("Negative", &InputEvents::Negative)
        .field("pressing", &InputEvents::pressing)
        .field("input", &InputEvents::input)
        .field("sensitivity", &InputEvents::sensitivity);
    registry.add<ButtonUI>("ButtonUI")
        .field("GasInput", &ButtonUI::GasInput)
        .field("BackInput", &ButtonUI::BackInput)
        .field("TiltBack", &ButtonUI::TiltBack)
        .field("LeftSteerInput", &ButtonUI::LeftSteerInput)
        .field("RightSteerInput", &ButtonUI::RightSteerInput)
        .field("HandBrake", &ButtonUI::HandBrake)
        .field("Shift", &ButtonUI::Shift)
        .field("CamerSwitch", &ButtonUI::CamerSwitch)
        .field("ControlSwitch", &ButtonUI::ControlSwitch)
        .field("BikeReset", &ButtonUI::BikeReset);
    // The operation name is capitalised while the method is not; callers by name need "Apply".
    registry.add<ButtonLayout>("ButtonLayout").op("Apply", &ButtonLayout::apply);
    registry.add<TiltSteering>("TiltSteering")
        .field("target", &TiltSteering::target)
        .op("Apply", &TiltSteering::apply);
    registry.add<Controls>("Controls").field("tilt", &Controls::tilt).field("arrow", &Controls::arrow);
    // A value set here gives way at start to the first camera on the "UI" layer, and stays only
    // when there is none.
    registry.add<MyTouchManage>("MyTouchManage").field("uiCamera", &MyTouchManage::uiCamera);
    registry.add<MyTouch>("MyTouch")
        .field("isInUpdate", &MyTouch::isInUpdate)
        .field("isTouch", &MyTouch::isTouch)
        .computed<int>("touchTimeout", [](MyTouch& t) { return static_cast<int>(t.touchTimeout); });
    // Reporting doesn't empty these lists, so a live element left in one is logged again every
    // frame.
    registry.add<NewBehaviourScript>("NewBehaviourScript")
        .field("m_LayoutRebuildQueue", &NewBehaviourScript::m_LayoutRebuildQueue)
        .field("m_GraphicRebuildQueue", &NewBehaviourScript::m_GraphicRebuildQueue);
    registry.add<SmoothCamera2D>("SmoothCamera2D")
        .field("dampTime", &SmoothCamera2D::dampTime)
        .field("velocity", &SmoothCamera2D::velocity)
        .field("target", &SmoothCamera2D::target)
        .field("x", &SmoothCamera2D::x)
        .field("y", &SmoothCamera2D::y)
        .field("z", &SmoothCamera2D::z);
    registry.add<CameraScript>("CameraScript")
        .field("speed", &CameraScript::speed)
        .field("angularSpeed", &CameraScript::angularSpeed)
        .field("m_totalXAngleDeg", &CameraScript::m_totalXAngleDeg)
        .field("m_totalYAngleDeg", &CameraScript::m_totalYAngleDeg)
        .field("m_move", &CameraScript::m_move)
        .op("OnBtnForwDown", &CameraScript::OnBtnForwDown)
        .op("OnBtnBackDown", &CameraScript::OnBtnBackDown)
        .op("OnBtnRightDown", &CameraScript::OnBtnRightDown)
        .op("OnBtnLeftDown", &CameraScript::OnBtnLeftDown)
        .op("BtnStop", &CameraScript::BtnStop);
    registry.add<GameControl>("GameControl")
        .field("onMobileOnly", &GameControl::onMobileOnly)
        .field("infoUI", &GameControl::infoUI)
        .op("info", &GameControl::info);
    ChangePlayerInGamePlayTest::registerType(registry);
    HideShowPlayer::registerType(registry);
    InVisibleGround::registerType(registry);
    BikeAnimation::registerType(registry);
    StuntCamera::registerType(registry);
    MotorcycleRiderAnimation::registerType(registry);
    BoostCarSpeed::registerType(registry);
    SpeedCheckPoint::registerType(registry);
    // MoveObjectStart finds the component to switch through the global registry by type name,
    // "RotateObject" for the tag "tyre" and "CarLifter" for "lifter". If either name were not
    // registered, its obstacle would log an error at start and never be switched. The lookup
    // happens at run time, so the order of these calls doesn't matter to it.
    MoveObjectStart::registerType(registry);
    RotateObject::registerType(registry);
    CarLifter::registerType(registry);
    Limit_rotation::registerType(registry);
    Tyre::registerType(registry);
    BarrelsExplosion::registerType(registry);
}

}  // namespace moto
