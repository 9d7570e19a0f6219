// The start scene's pulsing button, on the real start scene.
#include "ads/AdsTypes.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MyStartGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

namespace moto {
namespace {

// Loads the real start scene and checks that its button grows and shrinks by the real clock while
// the game time stands still. The fixture registers the component types and reads the build list
// before the test loads the scene, and shuts the engine down at the end.
class StartScene : public testing::Test {
protected:
    StartScene() : engine(std::string(MOTO_SOURCE_DIR) + "/assets") {
        registerUiTypes(Registry::global());
        registerRenderTypes(Registry::global());
        registerAdsTypes(Registry::global());
        registerFrontendTypes(Registry::global());
        engine.scenes().readBuildList();
    }
    ~StartScene() override { engine.shutdown(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(0.02f);
    }

    Engine engine;
};

TEST_F(StartScene, TheButtonPulsesInRealTimeEvenWhileTheGameIsPaused) {
    const SceneLoadResult loaded = engine.scenes().loadNow("start");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    GameObject* button = engine.find("Canvas/StartButton");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getComponent<MyStartGame>(), nullptr);
    // With a scale of 0 the ticks no longer move the game time, so any pulse seen below must come
    // from the unscaled time.
    engine.time().setTimeScale(0.0f);
    struct Step {
        int frames;
        float scale;
    };
    // Half a second up, the top, a frame to turn, then down again.
    for (const Step& s :
         {Step{25, 1.125f}, Step{25, 1.25f}, Step{2, 1.25f}, Step{25, 1.125f}, Step{25, 1.0f}}) {
        frames(s.frames);
        // Half a second changes the scale by 0.125, which is 0.005 per frame. The tolerance is
        // just above that, so the pulse may be one frame early or late.
        EXPECT_NEAR(button->transform().localScale().x, s.scale, 0.006f) << engine.time().unscaledTime();
    }
    // Shows that the pause held for the whole test.
    EXPECT_DOUBLE_EQ(engine.time().time(), 0.0);
}

}  // namespace
}  // namespace moto
