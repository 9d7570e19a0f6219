// A ride in a real window under Xvfb whose GL context is deleted and made again in the middle: the
// next frames show the same picture (scene, shadows, sky, the interface's texts and icons), drawn
// from GPU objects made again from their sources.
#include "RideSession.h"
#include "RideWindow.h"
#include "platform/app/DesktopBackend.h"
#include "platform/render/Renderer.h"
#include "platform/ui/GlyphAtlas.h"
#include "render/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Difference {
    double mean = 0.0;     ///< of every channel, 0..255
    double changed = 0.0;  ///< share of pixels with a channel off by more than 24
};

Difference compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    const std::size_t pixels = a.size() / 4;
    std::size_t changed = 0;
    double sum = 0.0;
    for (std::size_t p = 0; p < pixels; ++p) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int delta = std::abs(static_cast<int>(a[p * 4 + c]) - static_cast<int>(b[p * 4 + c]));
            sum += delta;
            most = std::max(most, delta);
        }
        if (most > 24) ++changed;
    }
    d.mean = sum / static_cast<double>(pixels * 3);
    d.changed = static_cast<double>(changed) / static_cast<double>(pixels);
    return d;
}

/// How many distinct colours (to 1/16 of each channel) a picture has: a frame that lost its
/// textures or its shaders comes out flat.
int colours(const std::vector<std::uint8_t>& rgba) {
    std::vector<bool> seen(4096, false);
    int n = 0;
    for (std::size_t p = 0; p + 3 < rgba.size(); p += 4) {
        const int key = (rgba[p] >> 4) << 8 | (rgba[p + 1] >> 4) << 4 | (rgba[p + 2] >> 4);
        if (!seen[static_cast<std::size_t>(key)]) {
            seen[static_cast<std::size_t>(key)] = true;
            ++n;
        }
    }
    return n;
}

TEST(ContextLossWindow, ARideLooksTheSameAfterItsGlContextIsDeletedAndMadeAgain) {
    MOTO_REQUIRE_XVFB();
    RideSession session(std::string(MOTO_SOURCE_DIR) + "/assets");
    WindowSettings window;
    window.title = "context loss test";
    window.width = 480;
    window.height = 270;
    window.vsync = false;
    std::string error;
    auto windowed = RideWindow::open(session, window, error);
    ASSERT_NE(windowed, nullptr) << error;
    ASSERT_TRUE(session.start(1, 0, error)) << error;
    for (int i = 0; i < 90; ++i) windowed->frame(kDt);
    // The world stands still, so both pictures show the same moment.
    session.engine.time().setTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) windowed->frame(kDt);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> before = windowed->renderer().capture(width, height);
    const int shadowSide = windowed->renderer().shadowMapSize();
    ASSERT_GT(colours(before), 40) << "the ride is drawn before the loss";

    ASSERT_TRUE(windowed->replaceContext(error)) << error;
    EXPECT_FALSE(windowed->renderer().contextReady());
    EXPECT_EQ(session.ui.glyphAtlas(), nullptr) << "the interface forgot the textures of the old context";
    windowed->frame(kDt);
    EXPECT_TRUE(windowed->renderer().contextReady());
    int width2 = 0, height2 = 0;
    const std::vector<std::uint8_t> after = windowed->renderer().capture(width2, height2);
    ASSERT_EQ(width2, width);
    ASSERT_EQ(height2, height);

    const Difference d = compare(before, after);
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LT(d.changed, 0.01) << "more than 1% of the pixels changed";
    EXPECT_EQ(windowed->renderer().shadowMapSize(), shadowSide) << "the shadow maps are drawn again";
    ASSERT_NE(session.ui.glyphAtlas(), nullptr);
    EXPECT_GE(session.ui.glyphAtlas()->pageCount(), 1) << "the texts rasterised their glyphs again";

    // Riding on in the new context draws frames as before.
    session.engine.time().setTimeScale(1.0f);
    for (int i = 0; i < 10; ++i) windowed->frame(kDt);
    EXPECT_GT(colours(windowed->renderer().capture(width, height)), 40);
}

}  // namespace
}  // namespace moto::test
