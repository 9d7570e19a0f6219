// What the bike throws up: dust only from a rolling rear tyre on the ground, sparks only where the
// frame scrapes or knocks, the nitro flame only with nitro and the throttle open.
#include "platform/core/Log.h"
#include "platform/render/ParticleEffect.h"
#include "platform/vehicles/BikeEffects.h"
#include "vehicles/RideFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace moto {
namespace {

// Hangs three emitters on the bike and hands them to a BikeEffects component. Dust and sparks have
// no emission rate of their own, so a particle from them means BikeEffects asked for it. The flame
// has a rate but starts stopped, so it shows whether BikeEffects started it. Particles live 5 s,
// longer than a whole case runs, so one thrown at any moment, even while the bike settles, is
// still there to be counted.
struct Effects {
    explicit Effects(Ride& ride) {
        const auto make = [&](const char* name) {
            GameObject& o = ride.engine.createObject(name);
            o.setParent(&ride.bike().gameObject(), false);
            auto* fx = o.addComponent<ParticleEffect>();
            fx->emissionRate = 0.0f;
            fx->lifetime = 5.0f;
            return fx;
        };
        dust = make("Dust");
        sparks = make("Sparks");
        flame = make("NitroFlame");
        flame->playOnAwake = false;
        flame->emissionRate = 50.0f;
        flame->Stop();
        bike = ride.bike().gameObject().addComponent<BikeEffects>();
        bike->dust = Handle<ParticleEffect>(dust);
        bike->sparks = Handle<ParticleEffect>(sparks);
        bike->nitroFlame = Handle<ParticleEffect>(flame);
    }
    ParticleEffect* dust;
    ParticleEffect* sparks;
    ParticleEffect* flame;
    BikeEffects* bike;
};

TEST(BikeEffects, DustSparksAndTheFlameComeOnlyWhenTheRideMakesThem) {
    struct Case {
        const char* what;
        std::function<void(Ride&, HeldPace&)> setUp;
        bool dust, sparks, flame;
    };
    const Case cases[] = {
        {"standing still", [](Ride&, HeldPace&) {}, false, false, false},
        {"rolling on", [](Ride& r, HeldPace& p) { p.velocity = r.bike().transform().forward() * 10.0f; },
         true, false, false},
        {"nitro with the throttle",
         [](Ride& r, HeldPace& p) {
             p.velocity = r.bike().transform().forward() * 10.0f;
             r.bike().nitro = true;
             r.bike().forwardAmount = 1.0f;
         },
         true, false, true},
        {"nitro held with the throttle shut",
         [](Ride& r, HeldPace& p) {
             p.velocity = r.bike().transform().forward() * 10.0f;
             r.bike().nitro = true;
         },
         true, false, false},
        {"sliding on its side",
         [](Ride& r, HeldPace& p) {
             r.bike().crash = true;
             // A quarter turn about Z, the axis the bike faces along, lays it on its side just
             // above the road, so the frame touches and the tyres do not roll.
             p.moveTo({0.0f, 0.22f, 0.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
             p.velocity = {0.0f, 0.0f, -8.0f};
         },
         false, true, false},
        {"flying high",
         [](Ride& r, HeldPace& p) {
             // From 6 m up, half a second is too short for the bike to fall to the road.
             p.moveTo({0.0f, 6.0f, 0.0f}, r.bike().transform().rotation());
             p.velocity = {0.0f, 0.0f, -10.0f};
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ride ride;
        Effects fx(ride);
        // The bike settles on its wheels before the pace is added, so each case starts from the
        // same stance.
        ride.seconds(1.0f);
        auto* pace = ride.bike().gameObject().addComponent<HeldPace>();
        ride.engine.tick(0.02f);
        c.setUp(ride, *pace);
        ride.seconds(0.5f);
        // Only the presence of particles is compared, as the exact number is not part of the rule.
        // It is printed when the check fails.
        EXPECT_EQ(fx.dust->particleCount() > 0, c.dust) << fx.dust->particleCount();
        EXPECT_EQ(fx.sparks->particleCount() > 0, c.sparks) << fx.sparks->particleCount();
        EXPECT_EQ(fx.bike->scraping(), c.sparks);
        EXPECT_EQ(fx.flame->isPlaying(), c.flame);
        EXPECT_EQ(fx.flame->particleCount() > 0, c.flame);
        if (c.dust) {
            // The dust rises from where the rear tyre meets the road.
            EXPECT_NEAR(fx.dust->transform().position().y, 0.0f, 0.05f);
        }
    }
}

TEST(BikeEffects, TheCountScaleThinsEveryEffect) {
    // The scale is static and shared by all effects, so it is put back at the end for the tests
    // that follow.
    const float before = ParticleEffect::countScale();
    Ride ride;
    auto* smoke = ride.engine.createObject("Smoke").addComponent<ParticleEffect>();
    smoke->emissionRate = 50.0f;
    smoke->lifetime = 5.0f;
    ParticleEffect::setCountScale(0.5f);
    // A burst is scaled as well as the steady rate: 40 asked for at 0.5 gives 20.
    smoke->Emit(40);
    EXPECT_EQ(smoke->particleCount(), 20);
    ride.seconds(0.4f);  // 50 a second for 0.4 s, halved
    // The steady part adds 50 * 0.4 * 0.5 = 10 to the burst's 20. One particle of slack allows for
    // where the last step falls.
    EXPECT_NEAR(smoke->particleCount(), 30, 1);
    LogCapture log;
    // A negative scale is refused with one error line, and the 0.5 set before stays in force.
    ParticleEffect::setCountScale(-1.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_EQ(ParticleEffect::countScale(), 0.5f);
    ParticleEffect::setCountScale(before);
}

}  // namespace
}  // namespace moto
