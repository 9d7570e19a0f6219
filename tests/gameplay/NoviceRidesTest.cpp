// A new player's rides of the first track: the rider bot with a human's limits (late hands, steering
// in taps, a misjudged speed, a late brake now and then) reaches the finish line on every seed, and
// nearly always without needing the revival.
#include "RiderBot.h"
#include "TrackRoute.h"

#include <gtest/gtest.h>

#include <string>

namespace moto::test {
namespace {

const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

TEST(NoviceRides, TheFirstTrackIsFinishedByAHumanLikeRider) {
    std::string error;
    const auto routes = TrackRoute::load(MOTO_ROUTES_FILE, error);
    ASSERT_TRUE(routes) << error;
    const TrackRoute* first = nullptr;
    for (const TrackRoute& r : *routes) {
        if (r.track == 1) first = &r;
    }
    ASSERT_NE(first, nullptr);
    constexpr int kRides = 5;
    int clean = 0;
    for (int seed = 1; seed <= kRides; ++seed) {
        HumanLimits human;
        human.seed = static_cast<std::uint32_t>(seed);
        const BotRide ride = RiderBot::rideAsHuman(kAssets, *first, 0, 1.0f / 60.0f, human);
        EXPECT_TRUE(ride.finished) << "seed " << seed << ": " << ride.why << " after " << ride.seconds << " s";
        clean += ride.finished && ride.falls == 0 ? 1 : 0;
    }
    // The first track is meant to be finished without a fall nine times in ten.
    EXPECT_GE(clean, kRides - 1);
}

}  // namespace
}  // namespace moto::test
