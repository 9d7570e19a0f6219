// The exact bot's rides through stunt zones over a jump and a loop: the view shown keeps the bike in
// the screen's safe area and stands outside geometry on every frame, and the slowed stunts show it
// upright.
#include "RideSession.h"
#include "RiderBot.h"
#include "TrackRoute.h"
#include "platform/core/GameObject.h"
#include "platform/vehicles/MotorbikeController.h"

#include <gtest/gtest.h>

namespace moto {
namespace {

const TrackRoute& routeOf(int track) {
    static const std::vector<TrackRoute> routes = [] {
        std::string error;
        auto r = TrackRoute::load(MOTO_ROUTES_FILE, error);
        EXPECT_TRUE(r) << error;
        return r ? *r : std::vector<TrackRoute>{};
    }();
    for (const TrackRoute& r : routes) {
        if (r.track == track) return r;
    }
    ADD_FAILURE() << "no route for track " << track;
    static const TrackRoute none;
    return none;
}

TEST(CameraFraming, TheBotsRidesThroughJumpAndLoopStuntsKeepTheUprightBikeFramed) {
    // Track 1 has a stunt zone over its gap and one in its loop, track 4 another loop.
    for (const int track : {1, 4}) {
        SCOPED_TRACE(testing::Message() << "track " << track);
        RideSession session(MOTO_ASSETS_DIR);
        int stuntFrames = 0, tipped = 0;
        const BotRide r = RiderBot::ride(session, routeOf(track), 0, 1.0f / 60.0f, [&] {
            const MotorbikeController* bike = session.bike();
            if (!bike || session.engine.time().timeScale() != 0.5f) return;
            ++stuntFrames;
            const GameObject* body = bike->settings.mainBody.get();
            // The road's own slopes tip the bike; the stunt adds no more than a sway.
            if (body && body->transform().up().y < 0.0f && !bike->grounded()) ++tipped;
        }, nullptr, true);
        ASSERT_TRUE(r.finished) << r.why;
        EXPECT_GT(stuntFrames, 60) << "the bot rode through no stunt";
        EXPECT_EQ(r.outOfFrameFrames, 0) << "first: " << r.firstOutOfFrame;
        EXPECT_EQ(r.insideGeometryFrames, 0) << "first: " << r.firstInsideGeometry;
        EXPECT_EQ(tipped, 0) << "stunt frames with the bike on its back in the air";
    }
}

}  // namespace
}  // namespace moto
