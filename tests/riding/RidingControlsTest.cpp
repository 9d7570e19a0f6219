// The riding controls and cameras: button ramps, the finger check, keys, touch events and the free cameras.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "riding/ButtonUI.h"
#include "riding/CameraScript.h"
#include "riding/InputEvents.h"
#include "riding/MyTouch.h"
#include "riding/RidingTypes.h"
#include "riding/SmoothCamera2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace moto {
namespace {

// Drives the riding controls with an engine and an input, with no fixture scene and no window.
// Objects are built in code, input is queued or handed straight to the components, and 0.02 s
// frames are ticked before their public state is read. Keys and Touching extend this set-up with
// wired buttons and a touch component.
class Riding : public testing::Test {
protected:
    Riding() : input(engine) { registerRidingTypes(Registry::global()); }
    // Shuts the engine down while the input, a member built on it, is still alive.
    ~Riding() override { engine.shutdown(); }

    // A negative button ramps towards -1 where a normal one ramps towards 1.
    InputEvents& button(const std::string& name, bool negative = false) {
        auto* b = engine.createObject(name).addComponent<InputEvents>();
        b->Negative = negative;
        return *b;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(0.02f);
    }
    void key(const char* name, bool down) { input.queueKey(name, down); }

    // Must stay above the input, which takes the engine in its constructor; members are built in
    // this order and destroyed in reverse.
    Engine engine;
    Input input;
};

TEST_F(Riding, HeldButtonRampsOverItsSensitivityAndDropsToZeroOnRelease) {
    InputEvents& gas = button("Gas");
    InputEvents& left = button("Left", true);
    gas.onPointerDown(PointerEvent{});
    left.onPointerDown(PointerEvent{});
    // 75 frames of 0.02 s are 1.5 s, and 1.5 / 3 gives 0.5. The 150 frames further on bring the
    // hold to 4.5 s, past the full ramp, so the value must stop at exactly 1 or -1.
    frames(75);  // 1.5 s with the default sensitivity of 3
    EXPECT_NEAR(gas.input, 0.5f, 1e-3f);
    EXPECT_NEAR(left.input, -0.5f, 1e-3f);
    frames(150);
    EXPECT_EQ(gas.input, 1.0f);
    EXPECT_EQ(left.input, -1.0f);
    gas.onPointerUp(PointerEvent{});
    // Release has no ramp down: a single frame takes the value from 1 to 0.
    frames(1);
    EXPECT_EQ(gas.input, 0.0f);
    EXPECT_FALSE(gas.pointerEventData);
    // A quicker button reaches full value sooner.
    InputEvents& quick = button("Quick");
    quick.sensitivity = 0.5f;
    quick.onPointerDown(PointerEvent{});
    // 13 frames are 0.26 s, and 0.26 / 0.5 gives 0.52.
    frames(13);
    EXPECT_NEAR(quick.input, 0.52f, 1e-3f);
}

TEST_F(Riding, SwitchingAButtonOffOrOnReleasesIt) {
    InputEvents& gas = button("Gas");
    gas.onPointerDown(PointerEvent{});
    frames(10);
    // No frame runs between this call and the checks, so the release has to happen inside the
    // deactivation itself.
    gas.gameObject().setActive(false);
    EXPECT_FALSE(gas.pressing);
    EXPECT_EQ(gas.input, 0.0f);
}

// A press is tied to a finger by its pointer id, here 7, and holds only while that touch is
// present and has not ended or been cancelled. The last case has no touch left, so its phase is
// not used.
TEST_F(Riding, OnAPhoneAPressWhoseFingerLeftTheScreenIsReleased) {
    input.setPlatform(PlatformKind::Android);
    struct Case {
        const char* what;
        bool touchStays;
        TouchPhase lastPhase;
        bool released;
    };
    for (auto [what, stays, phase, released] :
         {Case{"finger still down", true, TouchPhase::Stationary, false},
          Case{"finger lifted", true, TouchPhase::Ended, true},
          Case{"touch cancelled", true, TouchPhase::Canceled, true},
          Case{"no touches at all", false, TouchPhase::Began, true}}) {
        SCOPED_TRACE(what);
        InputEvents& gas = button(what);
        input.queueTouch(7, {100, 100}, TouchPhase::Began);
        frames(1);
        PointerEvent e;
        e.pointerId = 7;
        gas.onPointerDown(e);
        if (stays) {
            // A stationary finger needs no event: with nothing queued the touch simply stays down.
            if (phase != TouchPhase::Stationary) input.queueTouch(7, {100, 100}, phase);
        } else {
            input.queueTouch(7, {100, 100}, TouchPhase::Ended);
            frames(1);  // the ended touch is gone the frame after
            // The frame in which the touch ended may already have released the button, so the
            // press is put back by hand to meet a frame without touches.
            gas.pressing = true;
            gas.pointerEventData = e;
        }
        frames(1);
        EXPECT_EQ(!gas.pressing, released);
        // A press that is still held needs frames to ramp away from zero, which tells it apart
        // from a released one.
        frames(1);
        EXPECT_EQ(gas.input == 0.0f, released);
        // Lifts the finger so that the next case begins without a touch left over from this one.
        input.queueTouch(7, {100, 100}, TouchPhase::Ended);
        frames(2);
    }
}

// Wires four buttons to a ButtonUI, which turns the keys W, S, A and D into presses on them. The
// references are set before any frame is ticked.
class Keys : public Riding {
protected:
    Keys() {
        GameObject& panel = engine.createObject("Controls");
        ui = panel.addComponent<ButtonUI>();
        gas = &button("Gas");
        back = &button("Back", true);
        left = &button("Left", true);
        right = &button("Right");
        ui->GasInput = &gas->gameObject();
        ui->BackInput = &back->gameObject();
        ui->LeftSteerInput = &left->gameObject();
        ui->RightSteerInput = &right->gameObject();
    }
    ButtonUI* ui = nullptr;
    InputEvents *gas = nullptr, *back = nullptr, *left = nullptr, *right = nullptr;
};

// With both keys of a pair held, only the first of the pair may press its button; letting go of
// all four must leave nothing pressed.
TEST_F(Keys, WWinsOverSAndAWinsOverD) {
    key("W", true);
    key("S", true);
    key("A", true);
    key("D", true);
    frames(2);
    EXPECT_TRUE(gas->pressing);
    EXPECT_FALSE(back->pressing);
    EXPECT_TRUE(left->pressing);
    EXPECT_FALSE(right->pressing);
    key("W", false);
    key("A", false);
    key("S", false);
    key("D", false);
    frames(2);
    EXPECT_FALSE(gas->pressing || back->pressing || left->pressing || right->pressing);
}

TEST_F(Keys, PressingAWhileDIsHeldMovesThePressToLeft) {
    key("D", true);
    frames(2);
    EXPECT_TRUE(right->pressing);
    key("A", true);
    // A single frame has to do both halves of the change, the release of right and the press of
    // left.
    frames(1);
    EXPECT_FALSE(right->pressing);
    EXPECT_TRUE(left->pressing);
    // Slot 2 belongs to the left button; the slot for right must have been cleared, even though D
    // is still held.
    EXPECT_EQ(ui->downs, (std::array<bool, 4>{false, false, true, false}));
}

TEST_F(Keys, GoingStraightFromWToSReleasesGasBeforePressingBack) {
    key("W", true);
    frames(2);
    // Both key changes fall in the same frame, so there is no frame in between with neither key
    // down.
    key("W", false);
    key("S", true);
    frames(1);
    EXPECT_FALSE(gas->pressing);
    EXPECT_TRUE(back->pressing);
}

TEST_F(Keys, KeysDoNothingOnAPhone) {
    input.setPlatform(PlatformKind::Android);
    key("W", true);
    frames(2);
    EXPECT_FALSE(gas->pressing);
}

// Feeds touches straight into a MyTouch without going through the input, and records its events in
// the order they are raised.
class Touching : public Riding {
protected:
    Touching() {
        // Set before the component is added, because the component calls it when it starts.
        MyTouch::askNewSceneAd = [this] { ++adRequests; };
        touch = engine.createObject("Chest").addComponent<MyTouch>();
        touch->onDown.add([this] { events.push_back("down"); });
        touch->onUp.add([this] { events.push_back("up"); });
        touch->onClick.add([this] { events.push_back("click"); });
    }
    // The callback is static and captures this fixture, so it must be cleared before the fixture
    // is gone.
    ~Touching() override { MyTouch::askNewSceneAd = nullptr; }
    // Stands in for the touch dispatch: sets the phase, flags the component as touched for this
    // frame and lets it react in one tick.
    void deliver(TouchPhase phase) {
        touch->touch.phase = phase;
        touch->isInUpdate = true;
        frames(1);
    }
    MyTouch* touch = nullptr;
    std::vector<std::string> events;
    int adRequests = 0;
};

TEST_F(Touching, EndedClicksButCancelledOnlyRaisesUp) {
    deliver(TouchPhase::Began);
    deliver(TouchPhase::Moved);
    deliver(TouchPhase::Ended);
    deliver(TouchPhase::Began);
    deliver(TouchPhase::Canceled);
    // The move adds nothing, and up comes before click; the second press is cancelled and so ends
    // with up alone.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click", "down", "up"}));
}

TEST_F(Touching, AFingerSlidingOntoTheObjectPressesIt) {
    // The first event is a move with no Began before it, so the component has to turn it into a
    // press and rewrite the phase.
    deliver(TouchPhase::Moved);
    EXPECT_TRUE(touch->isTouch);
    EXPECT_EQ(touch->touch.phase, TouchPhase::Began);
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
}

TEST_F(Touching, APressWithoutTouchesIsReleasedOnTheFourthFrame) {
    deliver(TouchPhase::Began);
    // These frames run without a new touch. Three of them are tolerated and the fourth releases
    // the press, with up but no click.
    frames(3);
    EXPECT_TRUE(touch->isTouch);
    frames(1);
    EXPECT_FALSE(touch->isTouch);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Touching, EveryTouchComponentAsksForTheNewSceneAdOnceWhenItStarts) {
    engine.createObject("Second").addComponent<MyTouch>();
    engine.createObject("Third").addComponent<MyTouch>();
    frames(5);
    // One request from the component made in the constructor and two from those added here; the
    // further frames must not add more.
    EXPECT_EQ(adRequests, 3);
}

TEST_F(Touching, RemovedSubscribersAreNotCalled) {
    const int id = touch->onDown.add([this] { events.push_back("extra"); });
    touch->onDown.remove(id);
    deliver(TouchPhase::Began);
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
}

TEST_F(Riding, CameraScriptTurnsAtItsAngularSpeedAndNeverRollsOrPitches) {
    GameObject& cam = engine.createObject("FreeCamera");
    cam.transform().setEulerAngles({20.0f, 10.0f, 15.0f});
    auto* script = cam.addComponent<CameraScript>();
    frames(1);
    EXPECT_NEAR(cam.transform().eulerAngles().z, 0.0f, 1e-3f);
    script->OnBtnLeftDown();
    // 50 frames are one second, at 100 degrees per second. The running total is checked, which may
    // go below zero: 10 - 100 = -90.
    frames(50);
    EXPECT_NEAR(script->m_totalYAngleDeg, 10.0f - 100.0f, 0.01f);
    EXPECT_NEAR(cam.transform().eulerAngles().x, 20.0f, 1e-3f);
    // Turning has to stop before the start position is taken, so that the next second is a
    // straight run of 2 m.
    script->BtnStop();
    const glm::vec3 before = cam.transform().position();
    script->OnBtnForwDown();
    frames(50);
    EXPECT_NEAR(glm::length(cam.transform().position() - before), 2.0f, 1e-3f);
    EXPECT_NEAR(cam.transform().eulerAngles().x, 20.0f, 1e-3f);
}

TEST_F(Riding, SmoothCamera2DHoldsItsTargetAtTheScreenSpot) {
    GameObject& target = engine.createObject("Target");
    target.transform().setPosition({3.0f, 1.0f, -10.0f});
    GameObject& holder = engine.createObject("Holder");
    // Starts as a child so that the test can see the follow script detach it from its parent.
    GameObject& cam = engine.createObject("Follow", &holder);
    cam.addComponent<Camera>();
    auto* follow = cam.addComponent<SmoothCamera2D>();
    follow->x = 0.5f;
    follow->y = 0.5f;
    follow->z = 10.0f;
    follow->target = &target;
    // Four seconds for the smoothing to settle, as the camera only closes in on its place
    // gradually.
    frames(200);
    EXPECT_EQ(cam.parent(), nullptr);
    const glm::vec3 spot = cam.getComponent<Camera>()->viewportToWorldPoint({0.5f, 0.5f, 10.0f});
    EXPECT_NEAR(glm::length(spot - target.transform().position()), 0.0f, 1e-2f);
    // Without a target it stays where it is.
    follow->target.reset();
    // Compared exactly, so no movement left over from the smoothing may carry the camera on.
    const glm::vec3 still = cam.transform().position();
    frames(10);
    EXPECT_EQ(cam.transform().position(), still);
}

}  // namespace
}  // namespace moto
