// The riding buttons in a real window under Xvfb: each shows its icon's shape (bright where the
// icon is drawn, the button's dark face around it), not a flat box or a word, the icon takes no
// touches from the button under it, and all of them draw from one sheet, in one draw call.
#include "RideSession.h"
#include "RideWindow.h"
#include "platform/app/DesktopBackend.h"
#include "platform/core/GameObject.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "render/XvfbDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace moto::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Shot {
    std::vector<std::uint8_t> rgba;  // rows from the top
    int width = 0;
    int height = 0;

    /// Luminance 0..255 at a window point with its origin at the bottom left.
    double luminance(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const std::uint8_t* c = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) * 4u];
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    }
};

/// How much brighter the window is where the icon's picture (its cell of the sheet) is solid than
/// where it is clear, over the square the icon is drawn in.
double iconContrast(const Shot& shot, const PixelImage& sheet, const glm::vec4& cell, const glm::vec4& bounds) {
    const float side = std::min(bounds.z, bounds.w);
    const glm::vec2 lo = glm::vec2(bounds.x, bounds.y) + 0.5f * (glm::vec2(bounds.z, bounds.w) - side);
    double ink = 0.0, clear = 0.0;
    int inkCount = 0, clearCount = 0;
    constexpr int kSteps = 32;
    for (int j = 0; j < kSteps; ++j) {
        for (int i = 0; i < kSteps; ++i) {
            const glm::vec2 f((static_cast<float>(i) + 0.5f) / kSteps, (static_cast<float>(j) + 0.5f) / kSteps);
            const int tx = static_cast<int>(cell.x + f.x * cell.z);
            const int ty = static_cast<int>(cell.y + (1.0f - f.y) * cell.w);
            const std::uint8_t alpha = sheet.rgba[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(sheet.width) +
                                                   static_cast<std::size_t>(tx)) * 4u + 3u];
            const double l = shot.luminance(lo + f * side);
            if (alpha > 230) {
                ink += l;
                ++inkCount;
            } else if (alpha < 10) {
                clear += l;
                ++clearCount;
            }
        }
    }
    if (inkCount == 0 || clearCount == 0) return 0.0;
    return ink / inkCount - clear / clearCount;
}

/// On the desktop's GL and on OpenGL ES, the phone's (true).
class RidingButtonsWindow : public testing::TestWithParam<bool> {};

TEST_P(RidingButtonsWindow, EachRidingButtonShowsItsIconAndKeepsItsTouches) {
    MOTO_REQUIRE_XVFB();
    RideSession session(std::string(MOTO_SOURCE_DIR) + "/assets");
    WindowSettings window;
    window.title = "riding buttons test";
    window.width = 640;
    window.height = 360;
    window.vsync = false;
    window.openGlEs = GetParam();
    window.onlyThatGl = true;
    std::string error;
    auto windowed = RideWindow::open(session, window, error);
    ASSERT_NE(windowed, nullptr) << error;
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    ASSERT_EQ(profile == SDL_GL_CONTEXT_PROFILE_ES, GetParam());
    ASSERT_TRUE(session.start(1, 0, error)) << error;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) windowed->frame(kDt);
    };
    frames(30);
    Shot shot;
    shot.rgba = windowed->renderer().capture(shot.width, shot.height);
    ASSERT_EQ(shot.rgba.size(), static_cast<std::size_t>(shot.width) * static_cast<std::size_t>(shot.height) * 4u);

    // The buttons the touch control shows (the tilt-back button stands in for the brake in tilt mode).
    const char* buttons[] = {"GasInput",  "BackInput", "LeftSteerInput", "RightSteerInput", "HandBrake",
                             "Shift",     "CamerSwitch", "ControlSwitch", "BikeReset",     "PauseButton"};
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        GameObject* button = session.engine.findByPath(std::string("Canvas/GamePlayPanel/") + name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->activeInHierarchy());
        GameObject* iconObject = session.engine.findByPath(std::string("Canvas/GamePlayPanel/") + name + "/Icon");
        ASSERT_NE(iconObject, nullptr) << "no icon";
        const Image* iconImage = iconObject->getComponent<Image>();
        ASSERT_NE(iconImage, nullptr);
        const std::optional<PixelImage> loaded =
            loadImage(std::string(MOTO_SOURCE_DIR) + "/assets/" + iconImage->sprite, error);
        ASSERT_TRUE(loaded) << error;
        const PixelImage* picture = &*loaded;
        const glm::vec4 cell = iconImage->spriteRect;
        ASSERT_TRUE(cell.z > 0 && cell.w > 0 && cell.x + cell.z <= static_cast<float>(picture->width) &&
                    cell.y + cell.w <= static_cast<float>(picture->height))
            << "the icon's cell lies outside its sheet";

        const UiElement* drawn = nullptr;
        for (const UiElement& e : session.ui.elements())
            if (e.object == iconObject) drawn = &e;
        ASSERT_NE(drawn, nullptr) << "the icon is not laid out";
        // White (or lightly coloured) on the button's dark face: a flat box gives 0, a word far less.
        EXPECT_GT(iconContrast(shot, *picture, iconImage->spriteRect, drawn->placement.screenBounds()), 90.0);

        const UiElement* hit = session.ui.raycast(drawn->placement.screenCentre());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->object, button) << "a touch on the icon must reach its button";
    }

    // Frames and icons share a texture: the buttons cost one draw call, not two or three each.
    const int withButtons = windowed->renderer().stats().drawCalls;
    for (const char* name : buttons)
        session.engine.findByPath(std::string("Canvas/GamePlayPanel/") + name)->setActive(false);
    frames(2);
    EXPECT_LE(withButtons - windowed->renderer().stats().drawCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(BothGls, RidingButtonsWindow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& gl) {
                             return std::string(gl.param ? "OpenGlEs" : "OpenGl");
                         });

}  // namespace
}  // namespace moto::test
