// The chase-camera rig: distances per bike, views, button wiring, rising edges, reset, tilt, nitro, sight
// line.
#include "platform/store/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/vehicles/BikeCameraRig.h"
#include "platform/vehicles/RideButton.h"
#include "platform/vehicles/RideButtonPanel.h"
#include "platform/vehicles/VehicleRays.h"
#include "vehicles/RideFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace moto {
namespace {

using Slot = RideButtonPanel::Slot;

// Tests write these fields directly and the rig reads them through RideButton. `held` is the state
// at this instant, while `presses` is a running count, so a press can be reported even when no
// frame saw the button down.
struct FakeButton final : Component, RideButton {
    float value = 0.0f;
    bool held = false;
    unsigned presses = 0;
    float rideInput() const override { return value; }
    bool ridePressing() const override { return held; }
    unsigned ridePresses() const override { return presses; }
};

// Looks up button objects by slot. RigRide fills `objects` with the same indices as its own
// `buttons` array, so both agree on which button a slot means.
struct FakePanel final : Component, RideButtonPanel {
    std::array<Handle<GameObject>, kSlotCount> objects;
    GameObject* rideButtonObject(Slot slot) const override {
        return objects[static_cast<std::size_t>(slot)].get();
    }
};

/// Stands in for the gameplay controller, found by its registered name.
struct FakeGameplay final : Component {
    int resets = 0;
    // Called through the op registered under the name "GameManager", not through this type, so the
    // registered spelling has to stay in step with the rig's lookup.
    void UpdatePlayerPosition() { ++resets; }
};

/// A ride with the ten buttons, two fixed views on the bike and the rig on a camera object.
class RigRide {
public:
    // Order matters here: the preferences are shared and filled before the engine exists, and the
    // rig is added last, when the panel, the bike's views and the overlay are in place. The single
    // tick at the end lets the rig start, so a test can check its settings at once.
    explicit RigRide(int bikeNumber = 0, const std::string& control = "buttons", bool withGameplay = false) {
        PreferenceStore::setShared(&store);
        store.setInt("BikeNumber", bikeNumber);
        store.setString("control", control);
        Registry::global()
            .add<FakeGameplay>("GameManager")
            .op("UpdatePlayerPosition", &FakeGameplay::UpdatePlayerPosition);
        ride = std::make_unique<Ride>();
        Engine& e = ride->engine;
        // Without `withGameplay` the pointer stays null, so only tests that pass true may read
        // `gameplay`.
        if (withGameplay) gameplay = e.createObject("GameManager").addComponent<FakeGameplay>();
        GameObject& panelObject = e.createObject("Controls");
        panel = panelObject.addComponent<FakePanel>();
        for (int i = 0; i < RideButtonPanel::kSlotCount; ++i) {
            GameObject& o = e.createObject("Button" + std::to_string(i), &panelObject);
            buttons[static_cast<std::size_t>(i)] = o.addComponent<FakeButton>();
            panel->objects[static_cast<std::size_t>(i)] = &o;
        }
        GameObject& bikeObject = ride->bike().gameObject();
        // The views sit at (2, 1, 0) and (3, 1, 0) in the bike's axes, different enough to tell
        // apart, and move with the bike as its children. With the chase view they make three.
        for (int i = 0; i < 2; ++i) {
            GameObject& view = e.createObject("View" + std::to_string(i), &bikeObject);
            view.transform().setLocalPosition({static_cast<float>(i + 2), 1.0f, 0.0f});
            ride->bike().settings.cameraViews.push_back(&view);
        }
        overlay = &e.createObject("NitroOverlay");
        overlay->addComponent<CanvasGroup>()->alpha = 0.0f;
        rig = e.createObject("Main Camera").addComponent<BikeCameraRig>();
        rig->nitroOverlay = overlay;
        ride->seconds(0.02f);
    }
    // The ride goes first, so the engine shuts down while the preferences are still shared. The
    // shared pointer is then cleared before `store` itself is destroyed; left to the members' own
    // destruction, the engine would outlive the sharing.
    ~RigRide() {
        ride.reset();
        PreferenceStore::setShared(nullptr);
    }
    RigRide(const RigRide&) = delete;
    RigRide& operator=(const RigRide&) = delete;

    FakeButton& button(Slot s) { return *buttons[static_cast<std::size_t>(s)]; }
    bool shown(Slot s) { return button(s).gameObject().activeSelf(); }
    // Ride::seconds rounds to the nearest step, so the trip through seconds still gives exactly n
    // ticks: 3 becomes 0.06 s and then 3 ticks again.
    void frames(int n) { ride->seconds(0.02f * static_cast<float>(n)); }
    MotorbikeController& bike() { return ride->bike(); }
    glm::vec3 camera() const { return rig->transform().position(); }

    PreferenceStore store;
    std::unique_ptr<Ride> ride;
    // The raw pointers from here on own nothing: their objects live in the ride's engine and
    // dangle once `ride` is reset.
    FakePanel* panel = nullptr;
    std::array<FakeButton*, RideButtonPanel::kSlotCount> buttons{};
    FakeGameplay* gameplay = nullptr;
    GameObject* overlay = nullptr;
    BikeCameraRig* rig = nullptr;
};

TEST(BikeCameraRig, ChaseDistanceAndHeightFollowTheBikeNumber) {
    struct Case {
        int bikeNumber;
        float distance, height;
    };
    for (auto [bikeNumber, distance, height] :
         {Case{0, 5.5f, 2.0f}, Case{1, 6.5f, 2.5f}, Case{3, 6.5f, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << "bike " << bikeNumber);
        RigRide r(bikeNumber);
        EXPECT_EQ(r.rig->distance, distance);
        EXPECT_EQ(r.rig->height, height);
        // 5.5, 6.5, 2.0 and 2.5 are exact in binary and can be compared with ==; 2.32 is not, so
        // it gets a few rounding steps of leeway.
        EXPECT_FLOAT_EQ(r.rig->angle, 2.32f);
        EXPECT_EQ(BikeCameraRig::instance.get(), r.rig);
        // Behind (+Z for a bike facing -Z) and above the bike.
        const glm::vec3 offset = r.camera() - r.bike().transform().position();
        EXPECT_NEAR(offset.z, distance, 0.05f);
        EXPECT_NEAR(offset.y, height, 0.05f);
    }
    // Each RigRide ended with its turn of the loop, so the shared handle must be empty again and
    // not carry a dead rig into the next test.
    EXPECT_FALSE(BikeCameraRig::instance);
}

TEST(BikeCameraRig, CameraButtonAndCKeyCycleTheViewsWithWrapAround) {
    RigRide r;
    ASSERT_EQ(r.rig->viewCount(), 3);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        r.button(Slot::CameraSwitch).held = true;
        r.frames(5);  // held for several frames: one step
        r.button(Slot::CameraSwitch).held = false;
        // One frame with the button up is needed, or the next hold would count as the same press.
        r.frames(1);
        seen.push_back(r.rig->currentView);
        // View 0 is the chase view and has no object, so view n is found at index n - 1 of
        // `cameraViews`.
        if (r.rig->currentView > 0) {
            const glm::vec3 view =
                r.bike()
                    .settings.cameraViews[static_cast<std::size_t>(r.rig->currentView - 1)]
                    ->transform()
                    .position();
            EXPECT_NEAR(glm::length(r.camera() - view), 0.0f, 1e-3f);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // The key carries on from view 1, where the fourth button press ended, and being held for
    // three frames it also makes just one step.
    r.ride->input.queueKey("C", true);
    r.frames(3);
    r.ride->input.queueKey("C", false);
    r.frames(1);
    EXPECT_EQ(r.rig->currentView, 2);
}

TEST(BikeCameraRig, ButtonsDriveTheController) {
    RigRide r;
    r.button(Slot::Gas).value = 0.5f;
    r.button(Slot::Back).value = -0.25f;
    // A decoy: with the "buttons" preference the back amount must come from Back, so -0.25 is
    // expected below and not -0.75.
    r.button(Slot::TiltBack).value = -0.75f;
    r.button(Slot::LeftSteer).value = -0.3f;
    r.button(Slot::RightSteer).value = 0.8f;
    r.button(Slot::Nitro).held = true;
    r.button(Slot::HandBrake).held = true;
    r.frames(1);
    EXPECT_EQ(r.bike().forwardAmount, 0.5f);
    EXPECT_EQ(r.bike().backAmount, -0.25f);
    EXPECT_EQ(r.bike().steerAmount, -0.3f);  // left wins whenever it is below 0
    EXPECT_TRUE(r.bike().nitro);
    EXPECT_TRUE(r.bike().handBrake);
    r.button(Slot::LeftSteer).value = 0.0f;
    r.button(Slot::Nitro).held = false;
    r.frames(1);
    EXPECT_EQ(r.bike().steerAmount, 0.8f);
    EXPECT_FALSE(r.bike().nitro);
    // Keyboard mode takes only the forward amount from the buttons.
    r.bike().controlMode = ControlMode::Keyboard;
    // Cleared by hand while RightSteer still reads 0.8, so a steer amount that stays 0 shows that
    // the rig no longer writes it.
    r.bike().steerAmount = 0.0f;
    r.button(Slot::Gas).value = 0.9f;
    r.frames(1);
    EXPECT_EQ(r.bike().forwardAmount, 0.9f);
    EXPECT_EQ(r.bike().steerAmount, 0.0f);
}

TEST(BikeCameraRig, ControlPreferenceChoosesTiltOrTouchAndTheButtonSet) {
    RigRide tilt(0, "tilt");
    EXPECT_EQ(tilt.bike().controlMode, ControlMode::Tilt);
    EXPECT_TRUE(tilt.shown(Slot::TiltBack));
    EXPECT_FALSE(tilt.shown(Slot::Back));
    EXPECT_FALSE(tilt.shown(Slot::LeftSteer));
    EXPECT_FALSE(tilt.shown(Slot::RightSteer));
    tilt.button(Slot::TiltBack).value = -0.75f;
    tilt.button(Slot::Back).value = -0.25f;
    tilt.frames(1);
    EXPECT_EQ(tilt.bike().backAmount, -0.75f);

    // The control-switch button applies the stored choice again, once per press.
    tilt.store.setString("control", "buttons");
    tilt.button(Slot::ControlSwitch).held = true;
    tilt.frames(3);
    EXPECT_EQ(tilt.bike().controlMode, ControlMode::Touch);
    EXPECT_FALSE(tilt.shown(Slot::TiltBack));
    EXPECT_TRUE(tilt.shown(Slot::Back));
    // Changing the preference in the middle of a hold must do nothing, because the choice is
    // applied on the press and not followed from frame to frame.
    tilt.store.setString("control", "tilt");
    tilt.frames(3);
    EXPECT_EQ(tilt.bike().controlMode, ControlMode::Touch);  // still the same press
    tilt.button(Slot::ControlSwitch).held = false;
    tilt.frames(1);
    tilt.button(Slot::ControlSwitch).held = true;
    tilt.frames(1);
    EXPECT_EQ(tilt.bike().controlMode, ControlMode::Tilt);
}

TEST(BikeCameraRig, ResetButtonCallsTheGameplayControllerOncePerPressAndWaitsForItsCooldown) {
    RigRide r(0, "buttons", true);
    // Holds the button for `held` frames, then releases it for one, so that each call is a
    // separate press.
    auto press = [&r](int held) {
        r.button(Slot::BikeReset).held = true;
        r.frames(held);
        r.button(Slot::BikeReset).held = false;
        r.frames(1);
    };
    press(10);
    EXPECT_EQ(r.gameplay->resets, 1);
    press(1);  // within the cooldown
    EXPECT_EQ(r.gameplay->resets, 1);
    // The cast drops any part of a frame, but the frames already run since the last press make up
    // for it. The cooldown must then be exactly 0, so it has to stop there and not run below.
    r.frames(static_cast<int>(r.rig->resetCooldownTime / 0.02f));
    EXPECT_EQ(r.rig->resetCooldown, 0.0f);
    press(1);
    EXPECT_EQ(r.gameplay->resets, 2);
}

TEST(BikeCameraRig, ATapBegunAndEndedBetweenTwoFramesIsAPress) {
    RigRide r(0, "buttons", true);
    auto tap = [&r](Slot slot) {
        // Only the count rises; `held` is left as it was. With `held` false the rig never sees the
        // button down, and with `held` true it never sees the release, yet both must count as a
        // press.
        ++r.button(slot).presses;
        r.frames(1);
    };
    tap(Slot::BikeReset);
    EXPECT_EQ(r.gameplay->resets, 1);
    tap(Slot::CameraSwitch);
    EXPECT_EQ(r.rig->currentView, 1);
    // Held over frames, then let go and pressed again between two frames: a second press.
    r.button(Slot::CameraSwitch).held = true;
    // The hold and the new count arrive in the same frame and must make one step together, from
    // view 1 to 2. The next tap raises the count during the hold and steps on to 0.
    tap(Slot::CameraSwitch);
    r.frames(3);
    EXPECT_EQ(r.rig->currentView, 2);
    tap(Slot::CameraSwitch);
    r.frames(3);
    EXPECT_EQ(r.rig->currentView, 0);
}

TEST(BikeCameraRig, ResetWithoutAGameplayControllerStandsTheBikeUp) {
    RigRide r;
    // Lying 80 degrees over with a heading of 30. Standing it up must remove the roll and keep the
    // heading.
    r.ride->body->setRotation(Transform::fromEuler({0.0f, 30.0f, 80.0f}));
    r.button(Slot::BikeReset).held = true;
    r.frames(1);
    EXPECT_NEAR(r.bike().transform().up().y, 1.0f, 1e-3f);
    EXPECT_NEAR(r.bike().transform().eulerAngles().y, 30.0f, 0.5f);
}

TEST(BikeCameraRig, NitroOverlayFadesInOnlyWhileNitroIsHeldAtSpeed) {
    RigRide r;
    auto* group = r.overlay->getComponent<CanvasGroup>();
    r.button(Slot::Nitro).held = true;
    r.frames(3);
    EXPECT_EQ(r.rig->nitroOpacity, 0.0f);             // standing still
    r.ride->body->setVelocity({0.0f, 0.0f, -10.0f});  // speed reading 27
    r.frames(3);
    // Three frames at 0.1 each; the single frame after letting go takes 0.1 off again, leaving
    // 0.2.
    EXPECT_NEAR(r.rig->nitroOpacity, 0.3f, 1e-4f);
    EXPECT_EQ(group->alpha, r.rig->nitroOpacity);
    r.button(Slot::Nitro).held = false;
    r.frames(1);
    EXPECT_NEAR(r.rig->nitroOpacity, 0.2f, 1e-4f);
}

TEST(BikeCameraRig, KeepsTheLineOfSightToTheBikeClear) {
    RigRide r;
    // A wall across the road 3 m behind the bike, between it and the 5.5 m chase point.
    GameObject& wall = r.ride->engine.createObject("Wall");
    wall.transform().setPosition({0.0f, 2.0f, 3.0f});
    wall.addComponent<MeshCollider>()->setMeshName("box:x=10,y=6,z=0.5");
    r.frames(2);
    // The wall is 0.5 thick, so its near face is at z = 2.75 and the camera has to be on the
    // bike's side of it. The lower bound keeps it behind the bike.
    EXPECT_LT(r.camera().z, 3.0f - 0.25f);
    EXPECT_GT(r.camera().z, 0.5f);
}

TEST(BikeCameraRig, NeverEndsInsideTheBikeWhatHemsItIn) {
    struct Case {
        const char* what;
        bool ceiling;
    };
    for (auto [what, ceiling] :
         {Case{"a wall just behind", false}, Case{"a wall behind, a roof above", true}}) {
        SCOPED_TRACE(what);
        RigRide r;
        GameObject& wall = r.ride->engine.createObject("Wall");
        // The near face is at z = 1.05, closer than the 1.6 the camera must keep from the bike, so
        // sliding straight in along the sight line cannot satisfy both.
        wall.transform().setPosition({0.0f, 2.0f, 1.3f});
        wall.addComponent<MeshCollider>()->setMeshName("box:x=10,y=6,z=0.5");
        if (ceiling) {
            GameObject& roof = r.ride->engine.createObject("Roof");
            roof.transform().setPosition({0.0f, 2.3f, 0.0f});
            roof.addComponent<MeshCollider>()->setMeshName("box:x=10,y=0.5,z=10");
        }
        r.frames(10);
        const glm::vec3 bike = r.bike().transform().position();
        EXPECT_GE(glm::length(r.camera() - bike), 1.6f - 1e-3f);
        // With the sky clear it looks down on the bike from in front of the wall.
        if (!ceiling) {
            EXPECT_GT(r.camera().y, bike.y + 1.6f);
            EXPECT_LT(r.camera().z, 1.3f - 0.25f);
        }
    }
}

TEST(BikeCameraRig, AtTheTopOfALoopItStaysBackFromTheUpsideDownBikeWithAClearSight) {
    // The bike upside down against a roof as at the top of a loop, held there as the loop's pull
    // would: the road is just above it, the open air below.
    for (const int view : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "view " << view);
        RigRide r;
        RigidBody& body = *r.bike().rigidBody();
        // Kinematic, so gravity does not pull the bike off the roof during the 20 frames.
        body.setIsKinematic(true);
        body.setPosition({0.0f, 10.0f, 0.0f});
        // Half a turn about Z points the bike's up at the ground and leaves its forward along -Z.
        body.setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f)));
        GameObject& roof = r.ride->engine.createObject("Roof");
        roof.transform().setPosition({0.0f, 10.8f, 0.0f});
        roof.addComponent<MeshCollider>()->setMeshName("box:x=10,y=0.5,z=40");
        r.rig->currentView = view;
        r.frames(20);
        const glm::vec3 bike = r.bike().transform().position();
        const glm::vec3 eye = r.camera();
        // The first fixed view is only about 2.24 m from the bike's origin, the length of (2, 1,
        // 0), so the rig cannot simply sit on it here.
        EXPECT_GT(glm::length(eye - bike), 3.0f) << "far enough to show the whole bike";
        EXPECT_LT(eye.y, 10.55f) << "on the bike's side of the road";
        const glm::vec3 sight = eye - bike;
        // The ray starts inside the bike's own box, hence the bike is passed along, and it ends at
        // the camera, so anything beyond the eye does not count.
        EXPECT_FALSE(castPastSelf(r.ride->physics, r.bike().gameObject(), bike, glm::normalize(sight),
                                  glm::length(sight)))
            << "nothing solid between the camera and the bike";
    }
}

TEST(BikeCameraRig, ChaseViewStaysBehindTheRidingBike) {
    RigRide r;
    r.button(Slot::Gas).value = 1.0f;
    r.frames(200);
    const Transform& b = r.bike().transform();
    const glm::vec3 offset = r.camera() - b.position();
    // After 4 s of full gas the offset is measured along the bike's own backward direction, so the
    // check holds whatever its heading. The last check allows the camera to look about 37 degrees
    // away from the bike's forward.
    EXPECT_GT(glm::dot(offset, -b.forward()), 4.0f);
    EXPECT_LT(glm::length(offset), 9.0f);
    EXPECT_GT(glm::dot(r.rig->transform().forward(), b.forward()), 0.8f);
}

}  // namespace
}  // namespace moto
