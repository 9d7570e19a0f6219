// The four bikes as they are drawn and what they throw up: sound models, the same in the showroom
// and the ride, a rider that sits each of them, and effects that keep the game's time.
#include "RiderFixture.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/vehicles/BikeCameraRig.h"
#include "platform/vehicles/MotorbikeController.h"
#include "platform/vehicles/RideButtonPanel.h"
#include "platform/vehicles/StuntMotorcycleController.h"
#include "riding/BikeAnimation.h"
#include "riding/MotorcycleRiderAnimation.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace moto::test {
namespace {

// Both helpers feed the tests below: one turns a model into plain values that can be compared
// across scenes, the other starts a ride from a fresh load with a given bike and track.
class BikeLooksTest : public RiderFixture {
protected:
    /// Path under the model's root, mesh name, material: what a model draws, in file order.
    using Drawing = std::vector<std::tuple<std::string, std::string, std::string>>;

    // Cutting the model's own path off each renderer's path is what makes two scenes comparable:
    // "Showroom/Turntable/Bike0/Frame" and "Bike0/Body/Model/Frame" both become "Frame". The
    // renderers must sit below the root, because for one on the root itself the cut would start
    // past the end and substr throws std::out_of_range.
    Drawing drawingOf(const std::string& root) {
        Drawing out;
        GameObject& model = object(root);
        for (MeshRenderer* r : model.getComponentsInChildren<MeshRenderer>(true)) {
            const std::string path = r->gameObject().path();
            // A renderer without a material is listed as "none" instead of being dereferenced, so
            // a missing material shows up as a difference between two drawings.
            const Material* m = r->sharedMaterial();
            out.emplace_back(path.substr(model.path().size() + 1), r->mesh(),
                             m ? m->gameObject().name() : "none");
        }
        return out;
    }

    // The store is filled before the scene is loaded, since the ride is set up from these two
    // numbers. Each call loads the scene again, so callers look their objects up afresh
    // afterwards.
    void ride(int bike, int track) {
        store.setInt("levelNumber", track);
        store.setInt("BikeNumber", bike);
        engine.scenes().readBuildList();
        load("GamePlay");
        frames(2);
    }
};

TEST_F(BikeLooksTest, EveryBikeIsSoundDistinctAndTheSameInTheShowroomAndTheRide) {
    load("menu");
    // The drawings hold strings, not pointers to objects, so they can still be compared after
    // ride() has left the menu scene.
    std::vector<Drawing> showroom;
    for (int i = 0; i < 4; ++i) showroom.push_back(drawingOf("Showroom/Turntable/Bike" + std::to_string(i)));
    ride(0, 1);
    // A design is the bag of mesh names, without paths or order. Being a multiset it still tells
    // one use of a mesh from two, and two bikes built from the same meshes fall together into one
    // entry, which would leave 3 designs instead of 4.
    std::set<std::multiset<std::string>> designs;
    for (int i = 0; i < 4; ++i) {
        const std::string model = "Bike" + std::to_string(i) + "/Body/Model";
        SCOPED_TRACE(model);
        const Drawing drawing = drawingOf(model);
        EXPECT_EQ(drawing, showroom[static_cast<std::size_t>(i)]) << "the showroom shows another bike";
        std::multiset<std::string> meshes;
        for (const auto& [path, mesh, material] : drawing) meshes.insert(mesh);
        designs.insert(meshes);
        // A motorbike's parts, each where the wheel, steering and spring motions expect it.
        for (const char* part :
             {"Steering/Fork/FrontWheel/Tyre", "Steering/Fork/FrontWheel/Rim", "SwingArm/RearWheel/Tyre",
              "SwingArm/RearWheel/Rim", "Steering/Fork/Legs", "Steering/Bars", "Steering/Lamp",
              "SwingArm/Arms", "Frame", "Tank", "Seat", "Exhaust"}) {
            // The whole path must match, so a part that is still drawn but hangs under another
            // parent counts as missing.
            EXPECT_TRUE(std::any_of(drawing.begin(), drawing.end(),
                                    [&](const auto& d) { return std::get<0>(d) == part; }))
                << "no " << part;
        }
        // The drawing has only names, so the renderers are walked a second time to reach the
        // geometry. The checks are fatal because the lines after them dereference the mesh.
        for (MeshRenderer* r : object(model).getComponentsInChildren<MeshRenderer>(true)) {
            SCOPED_TRACE(r->gameObject().path());
            const auto mesh = r->meshData();
            ASSERT_NE(mesh, nullptr);
            ASSERT_TRUE(mesh->isValid());
            ASSERT_GT(mesh->triangleCount(), 0u);
            ASSERT_NE(r->sharedMaterial(), nullptr);
            for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
                const glm::vec3 a = mesh->positions[mesh->indices[t]];
                const glm::vec3 e1 = mesh->positions[mesh->indices[t + 1]] - a;
                const glm::vec3 e2 = mesh->positions[mesh->indices[t + 2]] - a;
                // The cross product's length is twice the triangle's area. Perpendicular edges of
                // 0.001 give 1e-6 and pass; two corners at the same place give 0 and fail. The
                // isfinite test is needed for infinite values, which would pass the comparison
                // alone.
                const float area = glm::length(glm::cross(e1, e2));
                ASSERT_TRUE(std::isfinite(area) && area > 1e-10f) << "triangle " << t / 3 << " is degenerate";
            }
        }
    }
    EXPECT_EQ(designs.size(), 4u) << "two bikes are built alike";
}

TEST_F(BikeLooksTest, EveryBikeAndRiderStayLowPolyOnTheirFewMaterials) {
    // The software rasteriser of a cheap phone draws every bike part and the rider each frame, and
    // each material of a model is a draw of its own once its rigid parts are merged: rounder parts
    // must not cost more triangles than these or one more material.
    constexpr std::size_t kBikeTriangles = 10000, kRiderTriangles = 3500;
    const std::size_t materialsOf[4] = {11, 10, 10, 11};
    ride(0, 1);
    for (int i = 0; i < 4; ++i) {
        const std::string bike = "Bike" + std::to_string(i);
        // The second controller's rider sits on the bike's own object.
        const std::string rider = engine.findByPath(bike + "/Body/Rider") ? bike + "/Body/Rider" : bike + "/Rider";
        for (const std::string& root : {bike + "/Body/Model", rider}) {
            SCOPED_TRACE(root);
            std::size_t triangles = 0;
            std::set<const Material*> materials;
            for (MeshRenderer* r : object(root).getComponentsInChildren<MeshRenderer>(true)) {
                ASSERT_NE(r->meshData(), nullptr) << r->gameObject().path();
                triangles += r->meshData()->triangleCount();
                materials.insert(r->sharedMaterial());
            }
            const bool isBike = root.ends_with("Model");
            EXPECT_LE(triangles, isBike ? kBikeTriangles : kRiderTriangles);
            if (isBike) {
                EXPECT_LE(materials.size(), materialsOf[i]);
            }
        }
    }
}

// One bike a case, so the four rides run side by side.
class EveryPose : public BikeLooksTest, public testing::WithParamInterface<int> {};

TEST_P(EveryPose, TheRiderHoldsTheBarsAndStandsOnThePegs) {
    // Each stretch of a ride puts him in another pose of his graph, and every change between two
    // of them blends; every frame of it counts, not only the settled pose.
    struct Stretch {
        const char* pose;
        float reading, steer;
        bool lifted, backwards;
        int frames;
    };
    const Stretch ride[] = {
        {"sitting up slow", 5, 0, false, false, 15},
        {"leaning left slow", 5, -1, false, false, 20},
        {"leaning right slow", 5, 1, false, false, 20},
        {"tucked in fast, right", 90, 1, false, false, 25},
        {"tucked in fast, left", 90, -1, false, false, 20},
        {"standing in the air", 40, 0, true, false, 30},
        {"landing", 40, 0, false, false, 25},
        {"looking back, reversing", 5, 0, false, true, 35},
        {"riding on again", 5, 0, false, false, 20},
    };
    struct Limb {
        const char* end;
        const char* target;
    };
    const Limb limbs[] = {
        {"Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand", "Steering/RightGrip"},
        {"Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand", "Steering/LeftGrip"},
        {"Hips/RightUpperLeg/RightLowerLeg/RightFoot", "RightPeg"},
        {"Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot", "LeftPeg"},
    };
    const int i = GetParam();
    const std::string bike = "Bike" + std::to_string(i);
    this->ride(i, 1);
    // Either controller with its own rider: the second one's rider sits on the bike's object and
    // reads km/h; with the buttons' panel out of the way its inputs are set here.
    auto* first = object(bike).getComponent<MotorbikeController>();
    auto* second = object(bike).getComponent<StuntMotorcycleController>();
    ASSERT_TRUE(first || second) << bike << " has no controller";
    auto* firstRider = first ? &the<BikeAnimation>(bike) : nullptr;
    auto* secondRider = second ? &the<MotorcycleRiderAnimation>(bike) : nullptr;
    if (second) {
        if (auto* panel = dynamic_cast<Component*>(engine.findObjectOfType<RideButtonPanel>()))
            panel->gameObject().setActive(false);
    }
    const auto riderSpeed = [&] { return first ? firstRider->speed : secondRider->speed; };
    const auto riderGrounded = [&] { return first ? firstRider->grounded : secondRider->grounded; };
    auto* pace = object(bike).addComponent<Pacer>();
    frames(1);
    const glm::vec3 home = object(bike).transform().position();
    const glm::quat facing = object(bike).transform().rotation();
    const glm::vec3 ahead = object(bike).transform().forward();
    const std::string rider = bike + (first ? "/Body/Rider/" : "/Rider/"), model = bike + "/Body/Model/";
    for (const Stretch& s : ride) {
        SCOPED_TRACE(s.pose);
        pace->moveTo(home + glm::vec3(0.0f, s.lifted ? 3.0f : 0.0f, 0.0f), facing);
        const float v = paceFor(s.reading, MotorbikeController::kSpeedFactor).z;
        pace->velocity = ahead * (s.backwards ? v : -v);
        float worst[4] = {};
        int pinnedFrames[4] = {};
        for (int f = 0; f < s.frames; ++f) {
            if (first) {
                first->steerAmount = s.steer;
                first->backAmount = s.backwards ? -1.0f : 0.0f;
            } else {
                second->steerInput = s.steer;
                second->throttleInput = s.backwards ? -1.0f : 0.0f;
            }
            frames(1);
            // The limbs this frame's IK pass pinned: the left hand always; the right hand and
            // foot unless reversing faster than 1; the left foot only above a speed of 30.
            const float speed = first ? first->speed() : second->speed();
            const bool pinned[4] = {riderSpeed() > -1.0f, true, riderSpeed() > -1.0f, speed > 30.0f};
            for (int l = 0; l < 4; ++l) {
                if (!pinned[l]) continue;
                ++pinnedFrames[l];
                worst[l] =
                    std::max(worst[l], glm::length(at(rider + limbs[l].end) - at(model + limbs[l].target)));
            }
        }
        if (s.backwards) {
            EXPECT_LT(riderSpeed(), -1.0f) << "he never reversed";
        }
        EXPECT_EQ(s.lifted, !riderGrounded()) << "he never took this pose";
        for (int l = 0; l < 4; ++l) {
            SCOPED_TRACE(limbs[l].target);
            EXPECT_LT(worst[l], 0.01f)
                << bike << ", " << s.pose << ": " << limbs[l].target << " off by " << worst[l] * 100.0f
                << " cm at worst over " << pinnedFrames[l] << " frames";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BikeLooksTest, EveryPose, testing::Range(0, 4),
                         [](const testing::TestParamInfo<int>& bike) {
                             return "Bike" + std::to_string(bike.param);
                         });

/// Every particle effect of the ride that has particles: its particles' ages, by its path.
std::map<std::string, std::vector<float>> agesOf(Engine& engine) {
    std::map<std::string, std::vector<float>> out;
    for (ParticleEffect* fx : engine.findObjectsOfType<ParticleEffect>()) {
        std::vector<float>& ages = out[fx->gameObject().path()];
        const std::span<const float> all = fx->particles().age;
        ages.insert(ages.end(), all.begin(), all.end());
    }
    return out;
}

/// An effect's particle positions, oldest first.
std::vector<glm::vec3> positionsOf(const ParticleEffect& fx) {
    std::vector<glm::vec3> out;
    const ParticleEffect::Particles ps = fx.particles();
    for (std::size_t i = 0; i < ps.size(); ++i) out.push_back(ps.position(i));
    return out;
}

TEST_F(BikeLooksTest, DustNitroRainFireworksAndTheExplosionKeepTheGamesTimeAndStopOnPause) {
    // The same game time reached at full speed and at half speed (frames of twice the real time)
    // leaves every effect exactly as far on; paused, nothing moves.
    std::map<std::string, std::vector<float>> reference;
    for (const float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        // A bike of the first controller: the second has no nitro.
        ride(2, 2);
        object("MainCam").getComponent<BikeCameraRig>()->setEnabled(false);  // its buttons would win
        auto& bike = the<MotorbikeController>("Bike2");
        bike.forwardAmount = 1.0f;
        bike.nitro = true;
        object("Bike2").addComponent<Pacer>()->velocity = {0.0f, 0.0f, -15.0f};
        object("Track2/FireWorksAndCamere").setActive(true);
        object("Track2/ExpParticles").setActive(true);
        frames(10);
        if (scale == 0.0f) {
            const auto before = agesOf(engine);
            std::map<std::string, std::vector<glm::vec3>> where;
            for (ParticleEffect* fx : engine.findObjectsOfType<ParticleEffect>())
                where[fx->gameObject().path()] = positionsOf(*fx);
            engine.time().setTimeScale(0.0f);
            frames(40);
            EXPECT_EQ(agesOf(engine), before);
            for (ParticleEffect* fx : engine.findObjectsOfType<ParticleEffect>()) {
                EXPECT_EQ(positionsOf(*fx), where[fx->gameObject().path()])
                    << fx->gameObject().path() << " moved while paused";
            }
            continue;
        }
        engine.time().setTimeScale(scale);
        frames(40, kDt / scale);
        const auto ages = agesOf(engine);
        for (const char* fx :
             {"Bike2/Dust", "Bike2/Body/Model/ExhaustTip/NitroFlame", "MainCam/Weather/Track2Rain",
              "Track2/FireWorksAndCamere", "Track2/ExpParticles/Smoke"}) {
            SCOPED_TRACE(fx);
            ASSERT_TRUE(ages.count(fx));
            EXPECT_FALSE(ages.at(fx).empty()) << "no particles";
        }
        if (scale == 1.0f) {
            reference = ages;
            continue;
        }
        ASSERT_EQ(ages.size(), reference.size());
        for (const auto& [fx, list] : reference) {
            SCOPED_TRACE(fx);
            ASSERT_EQ(ages.at(fx).size(), list.size());
            for (std::size_t k = 0; k < list.size(); ++k) EXPECT_NEAR(ages.at(fx)[k], list[k], 1e-4f);
        }
    }
}

}  // namespace
}  // namespace moto::test
