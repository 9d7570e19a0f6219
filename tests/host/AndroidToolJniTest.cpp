// The whole reward path on the real bridge: the game asks for a video, the Java host answers.
#include "ads/AdsTypes.h"
#include "ads/AndroidTool.h"
#include "host/JavaTestPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/host/Host.h"
#include "platform/host/JniHost.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <thread>

namespace moto::test {
namespace {

// Sends a video request from AndroidTool through a JniHost into the Java test player and checks
// that the reward callback runs once, on the ticking thread, in the first frame after the answer.
// Host and engine live in an inner block, so they are gone before the shared store is cleared.
TEST(AndroidToolOverJni, AWatchedVideoRunsItsRewardOnceOnTheMainThread) {
    ASSERT_NE(javaVm(), nullptr) << "the Java VM did not start";
    registerAdsTypes(Registry::global());
    PreferenceStore store;
    // The store is a local, so the shared pointer must be null again before it dies.
    PreferenceStore::setShared(&store);
    {
        Engine engine;
        JniHostSettings settings;
        settings.playerClass = JavaTestPlayer::className;
        settings.bridgeClass = JavaTestPlayer::bridgeName;
        Host host(engine, std::make_unique<JniHost>(javaVm(), settings));
        JavaTestPlayer::start(true);
        engine.tick(0.02f);

        int rewards = 0;
        std::thread::id rewardThread;
        AndroidTool::single().CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack([&] {
                                              ++rewards;
                                              rewardThread = std::this_thread::get_id();
                                          }));
        // finish() waits for the answering Java threads, so zero rewards here means the answer is
        // queued, not still on its way.
        EXPECT_EQ(JavaTestPlayer::finish(), std::vector<std::string>{"GameVideo1 1"});
        EXPECT_EQ(rewards, 0);  // the answer waits for the next frame
        engine.tick(0.02f);
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(rewardThread, std::this_thread::get_id());
        engine.tick(0.02f);
        EXPECT_EQ(rewards, 1);
        JavaTestPlayer::stop();
        engine.shutdown();
    }
    PreferenceStore::setShared(nullptr);
}

}  // namespace
}  // namespace moto::test
