// The desktop host: the channel name, videos watched or closed, waiting overlays, clicks and drawing.
#include "host/HostReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/DesktopHostOverlay.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace moto::test {
namespace {

using Calls = std::vector<std::string>;

class DesktopHostTest : public testing::Test {
protected:
    explicit DesktopHostTest(DesktopHostSettings settings = {}) {
        auto owned = std::make_unique<DesktopHost>(std::move(settings));
        desktop = owned.get();
        host = std::make_unique<Host>(engine, std::move(owned));
    }

    /// Real seconds of frames at 50 per second.
    void run(double seconds) {
        // Half a frame is added before truncating, so a product just under a whole number is not
        // cut: 2.5 s gives 125 ticks and 0.1 s gives 5.
        for (int i = 0; i < static_cast<int>(seconds * 50.0 + 0.5); ++i) engine.tick(0.02f);
    }

    glm::vec2 screen() const {
        return {static_cast<float>(engine.screen().width()), static_cast<float>(engine.screen().height())};
    }

    void click(glm::vec2 at) {
        input.queueMouseMove(at);
        input.queueMouseButton(0, true);
        engine.tick(0.02f);
        // The release is only queued and is processed by the next tick. Tests that look at the
        // overlay straight after a click therefore see the effect of the press alone.
        input.queueMouseButton(0, false);
    }

    void touch(glm::vec2 at) {
        input.queueTouch(3, at, TouchPhase::Began);
        engine.tick(0.02f);
        input.queueTouch(3, at, TouchPhase::Ended);
    }

    Engine engine;
    Input input{engine};  // before the host, so the host sees this frame's presses
    std::unique_ptr<Host> host;
    DesktopHost* desktop = nullptr;
    HostReceiver& receiver = HostReceiver::addTo(engine);
};

TEST_F(DesktopHostTest, VersionAnswersTheChannelFromTheSettings) {
    struct Case {
        const char* environment;
        const char* expected;
    };
    // An empty variable counts as unset and also gives the default "Desktop".
    for (auto [environment, expected] :
         {Case{nullptr, "Desktop"}, Case{"Vivo", "Vivo"}, Case{"", "Desktop"}}) {
        SCOPED_TRACE(environment ? environment : "(unset)");
        if (environment) {
            setenv("MOTO_HOST_CHANNEL", environment, 1);
        } else {
            unsetenv("MOTO_HOST_CHANNEL");
        }
        // The settings are read here, after the environment has been changed. From now on
        // `desktop` points at the replaced channel, so this test does not use it.
        host->setChannel(std::make_unique<DesktopHost>(DesktopHostSettings::fromEnvironment()));
        receiver.deliveries.clear();
        ASSERT_TRUE(host->call("Version"));
        // The reply must wait for a frame; a receiver called from inside call() would run in the
        // middle of the game's own code.
        EXPECT_TRUE(receiver.deliveries.empty()) << "answered outside the frame";
        engine.tick(0.02f);
        EXPECT_EQ(receiver.texts("SetVersion"), Calls{expected});
    }
    // The environment belongs to the process, so a value left behind would reach tests that run
    // later in it.
    unsetenv("MOTO_HOST_CHANNEL");
}

TEST_F(DesktopHostTest, AVideoPlaysOnRealTimeAndRewardsOnceAtItsEnd) {
    engine.time().setTimeScale(0.0f);  // the game's pause does not stop the host
    ASSERT_TRUE(host->call("GameVideo1", {"2"}));
    // Half the progress after 2.5 s means a video of five seconds; the tolerance of 0.02 is worth
    // 0.1 s, or five ticks.
    run(2.5);
    EXPECT_EQ(desktop->overlay().kind(), OverlayKind::RewardedVideo);
    EXPECT_NEAR(desktop->overlay().progress(), 0.5f, 0.02f);
    EXPECT_TRUE(receiver.deliveries.empty());

    // Brings the total to 5.5 s, just past the end. The six seconds after that would show a second
    // reward if the video were counted twice.
    run(3.0);
    EXPECT_FALSE(desktop->overlay().showing());
    EXPECT_EQ(receiver.texts("AdSuccessCallBack"), Calls{"2"});
    run(6.0);
    EXPECT_EQ(receiver.deliveries.size(), 1u);
}

TEST_F(DesktopHostTest, WatchingToTheEndRewardsOnceAndClosingEarlySendsNothing) {
    struct Case {
        const char* how;
        std::function<void()> act;
        bool rewarded;
    };
    // Computed for the same kind and screen size as the overlay on show, so the centres clicked
    // below are those of its real buttons.
    const OverlayLayout l = HostOverlayView::layout(OverlayKind::RewardedVideo, screen());
    const auto scenario = [this](const char* operation) {
        // Looked up when the operation runs and not beforehand. The assertion returns from this
        // lambda only, so the rest of the case still runs.
        auto* controls = engine.findObjectOfType<DesktopHostOverlay>();
        ASSERT_NE(controls, nullptr);
        EXPECT_TRUE(engine.callOperation(controls->gameObject(), operation));
    };
    const Case cases[] = {
        {"finishOverlay", [this] { desktop->finishOverlay(); }, true},
        {"click on watch to the end", [&] { click(l.action.center()); }, true},
        {"touch on watch to the end", [&] { touch(l.action.center()); }, true},
        {"scenario WatchToEnd", [&] { scenario("WatchToEnd"); }, true},
        {"closeOverlay", [this] { desktop->closeOverlay(); }, false},
        {"click on the close box", [&] { click(l.closeBox.center()); }, false},
        {"touch on the close box", [&] { touch(l.closeBox.center()); }, false},
        {"scenario CloseEarly", [&] { scenario("CloseEarly"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        receiver.deliveries.clear();
        ASSERT_TRUE(host->call("GameVideo1", {"3"}));
        // One second into a five-second video: too early for its natural end to be what brings the
        // reward.
        run(1.0);
        c.act();
        // A few ticks for the queued release and the reply to get through before the overlay is
        // checked.
        run(0.1);
        EXPECT_FALSE(desktop->overlay().showing());
        run(6.0);  // past the video's length
        EXPECT_EQ(receiver.texts("AdSuccessCallBack"), c.rewarded ? Calls{"3"} : Calls{});
    }
}

TEST_F(DesktopHostTest, PressesOutsideTheButtonsLeaveTheOverlay) {
    ASSERT_TRUE(host->call("KeFu"));
    engine.tick(0.02f);
    const OverlayLayout l = HostOverlayView::layout(OverlayKind::Page, screen());
    // A page has nothing to confirm, so its action button is an empty box and the close box is the
    // only way out.
    EXPECT_TRUE(l.action.empty());
    click(l.panel.center());
    // One press on the panel beside the button and one near the screen's corner: neither counts as
    // closing.
    click({1.0f, 1.0f});
    EXPECT_EQ(desktop->overlay().kind(), OverlayKind::Page);
    click(l.closeBox.center());
    EXPECT_FALSE(desktop->overlay().showing());
}

TEST_F(DesktopHostTest, RequestsWhileOneShowsWaitTheirTurn) {
    ASSERT_TRUE(host->call("GameVideo1", {"1"}));
    ASSERT_TRUE(host->call("ChaPing"));
    ASSERT_TRUE(host->call("ShowBanner"));  // logged, shows nothing
    ASSERT_TRUE(host->call("MoreGame"));
    engine.tick(0.02f);
    auto* controls = engine.findObjectOfType<DesktopHostOverlay>();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->showing(), "GameVideo1");
    // The interstitial and the MoreGame page wait; the banner shows nothing and so takes no place
    // in the line.
    EXPECT_EQ(controls->waiting(), 2);

    // Past the video's five seconds, so it ends by itself and the next request comes up without a
    // press.
    run(5.5);
    EXPECT_EQ(receiver.texts("AdSuccessCallBack"), Calls{"1"});
    EXPECT_EQ(controls->showing(), "ChaPing");
    // Ending an overlay brings up the next one within the same call; no tick is needed in between.
    desktop->finishOverlay();  // skip
    EXPECT_EQ(controls->showing(), "MoreGame");
    desktop->closeOverlay();
    EXPECT_EQ(controls->showing(), "");
    // The log keeps the calls in the order made, with their arguments, including the banner that
    // was never shown.
    EXPECT_EQ(host->channel()->callLog().describe(), "GameVideo1 1, ChaPing, ShowBanner, MoreGame");
}

TEST_F(DesktopHostTest, AGameThatKeepsAskingCannotPileOverlaysUp) {
    // Nobody closes the interstitial, as in a headless run; the game asks again and again.
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(host->call("ChaPing"));
        // The argument runs through 0, 1 and 2, and videos with different arguments count as
        // different requests. Repeats of one already showing or waiting are dropped.
        ASSERT_TRUE(host->call("GameVideo1", {std::to_string(i % 3)}));
        ASSERT_TRUE(host->call("KeFu"));
    }
    engine.tick(0.02f);
    auto* controls = engine.findObjectOfType<DesktopHostOverlay>();
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->showing(), "ChaPing");
    EXPECT_EQ(controls->waiting(), static_cast<int>(HostOverlay::kMaxWaiting));
    // The line kept the first of each: the three videos and the page, in the order asked.
    desktop->finishOverlay();
    EXPECT_EQ(controls->showing(), "GameVideo1");
    run(5.5);
    EXPECT_EQ(receiver.texts("AdSuccessCallBack"), Calls{"0"});
    // The page was first asked for in round one, before videos 1 and 2, so it comes up right after
    // video 0.
    EXPECT_EQ(controls->showing(), "KeFu");
}

TEST_F(DesktopHostTest, ExitPagesLeaveTheGameOnlyWhenConfirmed) {
    for (const char* method : {"QuitGame", "QvorToAndroidExit", "Quit"}) {
        SCOPED_TRACE(method);
        ASSERT_TRUE(host->call(method));
        engine.tick(0.02f);
        EXPECT_EQ(desktop->overlay().kind(), OverlayKind::ExitPage);
        click(HostOverlayView::layout(OverlayKind::ExitPage, screen()).closeBox.center());
        EXPECT_FALSE(desktop->overlay().showing());
    }
    // Checked before anything is confirmed, so a quit wrongly requested by one of the three closed
    // pages would show here.
    EXPECT_FALSE(engine.quitRequested());
    ASSERT_TRUE(host->call("QuitGame"));
    engine.tick(0.02f);
    click(HostOverlayView::layout(OverlayKind::ExitPage, screen()).action.center());
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(DesktopHostTest, UnknownMethodsAndWrongArgumentsAreOneErrorLine) {
    struct Case {
        const char* method;
        Calls args;
    };
    // An unknown name, then an argument missing, one too many, and one given to a method that
    // takes none.
    for (const auto& [method, args] : {Case{"ShowVideo", {}}, Case{"GameVideo1", {}},
                                       Case{"GameVideo1", {"1", "2"}}, Case{"ChaPing", {"1"}}}) {
        SCOPED_TRACE(method);
        LogCapture log;
        EXPECT_FALSE(host->call(method, args));
        // One line for each bad call: silence would hide the mistake, and several lines would make
        // one fault look like more.
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
        EXPECT_FALSE(desktop->overlay().showing());
    }
}

// Records what the overlay draws.
struct QuadCanvas : OverlayCanvas {
    struct Quad {
        OverlayBox box;
        glm::vec4 color;
    };
    std::vector<Quad> quads;
    glm::ivec2 canvasSize{1280, 720};

    TextureId createTexture(int, int, const std::uint8_t*) override { return 0; }
    void updateTexture(TextureId, int, int, int, int, const std::uint8_t*) override {}
    void destroyTexture(TextureId) override {}
    TextureId loadTexture(const std::string&) override { return 0; }
    glm::ivec2 textureSize(TextureId) const override { return {1, 1}; }
    void drawQuad(const std::array<glm::vec2, 4>& c, const glm::vec4&, TextureId,
                  const glm::vec4& color) override {
        // The box spanning the four corners, found by minimum and maximum, so the order in which
        // the corners are passed does not matter.
        const glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
        const glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
        quads.push_back({{lo, hi - lo}, color});
    }
    void pushClip(const glm::vec4&) override {}
    void popClip() override {}
    glm::ivec2 size() const override { return canvasSize; }

    // Origin and size must both match within half a pixel, which allows for rounding but not for a
    // neighbouring box.
    bool drew(const OverlayBox& box) const {
        for (const Quad& q : quads) {
            if (glm::all(glm::lessThan(glm::abs(q.box.origin - box.origin), glm::vec2(0.5f))) &&
                glm::all(glm::lessThan(glm::abs(q.box.size - box.size), glm::vec2(0.5f))))
                return true;
        }
        return false;
    }
};

TEST_F(DesktopHostTest, TheOverlayDrawsWhereItsButtonsAreAndTheVideoFillGrows) {
    QuadCanvas canvas;
    // With no overlay up the pass must draw nothing at all, or it would cover the game.
    desktop->overlayPass()->drawOverlay(canvas);
    EXPECT_TRUE(canvas.quads.empty());

    ASSERT_TRUE(host->call("GameVideo1", {"1"}));
    engine.tick(0.02f);
    run(2.5);
    desktop->overlayPass()->drawOverlay(canvas);
    // Laid out for the canvas's 1280 by 720 and not for the engine's screen, since drawing follows
    // the size of the canvas.
    const OverlayLayout l = HostOverlayView::layout(OverlayKind::RewardedVideo, glm::vec2(canvas.canvasSize));
    EXPECT_TRUE(canvas.drew(l.screen));
    EXPECT_TRUE(canvas.drew(l.panel));
    EXPECT_TRUE(canvas.drew(l.closeBox));
    EXPECT_TRUE(canvas.drew(l.action));
    OverlayBox half = l.progressTrack;
    // The fill is the track narrowed by the progress: after about 2.5 of 5 seconds, roughly half
    // its width. The check for more than 45 per cent keeps a stuck, empty bar from matching
    // itself.
    half.size.x *= desktop->overlay().progress();
    EXPECT_GT(half.size.x, l.progressTrack.size.x * 0.45f);
    EXPECT_TRUE(canvas.drew(half));
}

}  // namespace
}  // namespace moto::test
