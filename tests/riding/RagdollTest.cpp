// The rider thrown off at the test track's hurdle: flung at the bike's speed, at rest whole and on the
// ground, back on the bike after the rest time.
#include "RiderFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicles/MotorbikeController.h"
#include "riding/BikeAnimation.h"

#include <algorithm>
#include <map>
#include <vector>

namespace moto::test {
namespace {

/// A bone's solid as a swept sphere: a segment and a radius, in world space.
struct Solid {
    const RigidBody* body = nullptr;
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
};

std::vector<Solid> solidsOf(GameObject& o, const RigidBody* body, std::vector<Solid>& out) {
    if (auto* own = o.getComponent<RigidBody>()) body = own;
    const Transform& t = o.transform();
    if (auto* c = o.getComponent<CapsuleCollider>()) {
        glm::vec3 axis(0.0f);
        axis[c->direction()] = std::max(0.0f, 0.5f * c->height() - c->radius());
        out.push_back(
            {body, t.transformPoint(c->center() - axis), t.transformPoint(c->center() + axis), c->radius()});
    }
    if (auto* s = o.getComponent<SphereCollider>()) {
        const glm::vec3 at = t.transformPoint(s->center());
        out.push_back({body, at, at, s->radius()});
    }
    if (auto* box = o.getComponent<BoxCollider>()) {
        // The largest ball inside the box: a box counts as touched only when that is.
        const glm::vec3 size = box->size();
        const glm::vec3 at = t.transformPoint(box->center());
        out.push_back({body, at, at, 0.5f * std::min({size.x, size.y, size.z})});
    }
    for (GameObject* child : o.children()) solidsOf(*child, body, out);
    return out;
}

/// The closest distance between two segments.
float segmentDistance(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a < 1e-9f && e < 1e-9f) return glm::length(r);
    if (a < 1e-9f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e < 1e-9f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-9f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return glm::length((p1 + d1 * s) - (p2 + d2 * t));
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class RagdollTest : public RiderFixture {
protected:
    void SetUp() override {
        load("TestTrack");
        frames(5);
        rider = &object("Bike/Body/Rider");
        // Where the bones sit on their parents, to check that the joints hold them there.
        collect(*rider);
        the<RigidBody>().setPosition({-30.0f, 0.7f, -62.0f});
        frames(5);
        ASSERT_TRUE(events.hold(object("Canvas/GamePlayPanel/GasInput")).empty());
    }
    void collect(GameObject& o) {
        if (const Joint* joint = o.getComponent<Joint>()) {
            bind[&o] = o.transform().localPosition();
            const Transform& parent = joint->connectedBody()->transform();
            socket[&o] = parent.inverseTransformPoint(o.transform().transformPoint(joint->anchor()));
        }
        for (GameObject* child : o.children()) collect(*child);
    }
    /// Rides on down the lane until the hurdle throws the rider off; false if it does not.
    bool rideToTheHurdle() {
        for (int i = 0; i < 900; ++i) {
            beforeCrash = the<RigidBody>().velocity();
            frames(1);
            if (the<MotorbikeController>().crash) return true;
            slowed = slowed || engine.time().timeScale() == 0.5f;
        }
        return false;
    }

    GameObject* rider = nullptr;
    std::map<GameObject*, glm::vec3> bind;
    /// Each joint's anchor in the axes of the body it is joined to.
    std::map<GameObject*, glm::vec3> socket;
    glm::vec3 beforeCrash{0.0f};
    bool slowed = false;
};

TEST_F(RagdollTest, TheRiderFliesOffAtTheBikesSpeedAndComesToRestWholeOnTheGround) {
    // How soon the tumbling figure settles depends on how it lands, which rounding steers: near 5 s
    // after a throw at this speed, on one processor a little before, on another a little after. This
    // ride gives it longer than the scene's rest time, to see it come to rest and then lie still.
    constexpr float kRest = 8.0f;
    the<BikeAnimation>().RestTime = kRest;
    ASSERT_TRUE(rideToTheHurdle());
    EXPECT_TRUE(slowed) << "the stunt gate on the way slows the game";
    EXPECT_GT(glm::length(beforeCrash) * MotorbikeController::kSpeedFactor, 50.0f);
    const RigidBody& hips = *object("Rider/Hips").getComponent<RigidBody>();
    EXPECT_LT(glm::length(hips.velocity() - beforeCrash), 0.15f * glm::length(beforeCrash))
        << "thrown with the bike's velocity";
    EXPECT_FALSE(hips.isKinematic());
    EXPECT_EQ(physics.actingJointCount(), 10) << "every joint of the figure holds it together";

    // However fast it was thrown, the figure comes to rest and lies there, a second and more later.
    std::vector<Solid> solids;
    const auto atRest = [&] {
        solids.clear();
        solidsOf(*rider, nullptr, solids);
        return std::all_of(solids.begin(), solids.end(),
                           [](const Solid& s) { return glm::length(s.body->velocity()) < 0.5f; });
    };
    float lying = 0.0f;
    while (lying < kRest - 1.2f && !atRest()) {
        seconds(0.1f);
        lying += 0.1f;
    }
    seconds(kRest - 0.1f - lying);
    ASSERT_EQ(rider->parent(), nullptr);
    solids.clear();
    solidsOf(*rider, nullptr, solids);
    ASSERT_GE(solids.size(), 11u);
    const float ground = 0.0f;
    for (const Solid& s : solids) {
        ASSERT_TRUE(finite(s.a) && finite(s.b)) << "a bone went to NaN";
        EXPECT_GT(std::min(s.a.y, s.b.y) - s.radius, ground - 0.03f)
            << s.body->gameObject().name() << " sank into the ground";
        EXPECT_LT(glm::length(s.body->velocity()), 0.5f) << "not at rest";
    }
    // Bones that are not joined to each other do not overlap.
    std::map<const RigidBody*, const RigidBody*> joinedTo;
    for (auto& [bone, at] : bind) {
        const Joint* joint = bone->getComponent<Joint>();
        joinedTo[bone->getComponent<RigidBody>()] = joint->connectedBody();
    }
    auto joined = [&](const RigidBody* x, const RigidBody* y) {
        return x == y || joinedTo[x] == y || joinedTo[y] == x;
    };
    for (std::size_t i = 0; i < solids.size(); ++i) {
        for (std::size_t j = i + 1; j < solids.size(); ++j) {
            const Solid &p = solids[i], &q = solids[j];
            if (joined(p.body, q.body)) continue;
            EXPECT_GT(segmentDistance(p.a, p.b, q.a, q.b), p.radius + q.radius - 0.03f)
                << p.body->gameObject().name() << " is inside " << q.body->gameObject().name();
        }
    }
    // The joints keep each bone on its parent where it was built.
    for (auto& [bone, at] : socket) {
        const Joint& joint = *bone->getComponent<Joint>();
        const glm::vec3 anchor = bone->transform().transformPoint(joint.anchor());
        EXPECT_LT(glm::length(joint.connectedBody()->transform().transformPoint(at) - anchor), 0.05f)
            << bone->name() << " came loose";
    }

    seconds(0.2f);
    EXPECT_EQ(rider->parent(), &object("Bike/Body")) << "back on the bike after the rest time";
    EXPECT_FALSE(the<MotorbikeController>().crash);
    for (auto& [bone, at] : bind) {
        EXPECT_LT(glm::length(bone->transform().localPosition() - at), 1e-5f)
            << bone->name() << " not in the bind pose";
        EXPECT_TRUE(bone->getComponent<RigidBody>()->isKinematic());
    }
}

}  // namespace
}  // namespace moto::test
