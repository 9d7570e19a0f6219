// Texts in a real window under Xvfb: a panel's text looks the same after the glyph atlas starts
// over, whether it is made to or fills up with other glyphs while the panel is on the screen.
#include "platform/app/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Utf8.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "render/XvfbDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace moto::test {
namespace {

/// Where two pictures differ: the count of channels off by more than one, and the first pixel.
std::string differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    if (a.size() != b.size()) return "the sizes differ";
    int count = 0;
    std::string first;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) <= 1) continue;
        if (count++ == 0) {
            const std::size_t px = i / 4;
            first = "; first at x " + std::to_string(px % static_cast<std::size_t>(width)) + ", row " +
                    std::to_string(px / static_cast<std::size_t>(width)) + " from the top";
        }
    }
    return count ? std::to_string(count) + " channels differ" + first : "";
}

class TextWindowTest : public testing::Test {
protected:
    void SetUp() override {
        MOTO_REQUIRE_XVFB();
        ASSERT_TRUE(FontLibrary::shared().available()) << "the font packages are missing";
        registerUiTypes(Registry::global());
        engine = std::make_unique<Engine>(std::string(MOTO_SOURCE_DIR) + "/assets");
        ui = std::make_unique<UiSystem>(*engine);
        WindowSettings window;
        window.title = "text test";
        window.width = 640;
        window.height = 360;
        window.vsync = false;
        std::string error;
        backend = DesktopBackend::create(*engine, window, error);
        ASSERT_NE(backend, nullptr) << error;
        backend->renderer().addOverlay(*ui, 0);
        canvas = &engine->createObject("Canvas");
        canvas->addComponent<Canvas>();
        // A settings panel: Chinese and Latin text, white on blue and dark grey on light grey.
        GameObject& panel = element("Panel", *canvas, {0, 0}, {1100, 600});
        panel.getComponent<Image>()->color = {0.2f, 0.45f, 0.85f, 1.0f};
        title = &label(panel, "设置 SETTINGS", 56, {0, 220}, {1000, 90}, {1, 1, 1, 1});
        label(panel, "音效 Sound   关 OFF", 36, {0, 110}, {1000, 60}, {1, 1, 1, 1});
        label(panel, "画质 Quality 低 LOW 中 MEDIUM 高 HIGH", 30, {0, 20}, {1000, 60}, {1, 1, 1, 1});
        GameObject& box = element("Note", panel, {0, -160}, {900, 180});
        box.getComponent<Image>()->color = {0.85f, 0.85f, 0.85f, 1.0f};
        label(box, "每日奖励 Daily reward: 金币 +500, 第 3 天 (day 3 of 7)", 24, {0, 0}, {860, 160},
              {0.2f, 0.2f, 0.2f, 1.0f});
    }

    void TearDown() override {
        if (backend && ui) backend->renderer().removeOverlay(*ui);
        backend.reset();
        ui.reset();
        engine.reset();
    }

    GameObject& element(const std::string& name, GameObject& parent, glm::vec2 centre, glm::vec2 size) {
        GameObject& o = engine->createObject(name, &parent);
        auto* rt = o.addComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->setAnchoredPosition(centre);
        o.addComponent<Image>();
        return o;
    }

    Text& label(GameObject& parent, const std::string& s, int size, glm::vec2 centre, glm::vec2 box,
                glm::vec4 color) {
        GameObject& o = engine->createObject("Label", &parent);
        auto* rt = o.addComponent<RectTransform>();
        rt->sizeDelta = box;
        rt->setAnchoredPosition(centre);
        Text* t = o.addComponent<Text>();
        t->text = s;
        t->fontSize = size;
        t->color = color;
        t->alignment = TextAnchor::MiddleCenter;
        return *t;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend->pumpEvents(*engine);
            engine->tick(0.02f);
            backend->present(*engine);
        }
    }

    std::vector<std::uint8_t> capture() {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = backend->renderer().capture(w, h);
        width = w;
        return rgba;
    }

    std::unique_ptr<Engine> engine;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<DesktopBackend> backend;
    GameObject* canvas = nullptr;
    Text* title = nullptr;
    int width = 0;
};

// After each start, another title is shown for a frame first, so the panel's glyphs come back in
// new places of the atlas, next to cells that held other glyphs before.
TEST_F(TextWindowTest, APanelsTextLooksTheSameAfterTheAtlasIsMadeToStartOver) {
    frames(2);
    const std::vector<std::uint8_t> before = capture();
    GlyphAtlas* atlas = ui->glyphAtlas();
    ASSERT_NE(atlas, nullptr);
    const std::string shown = title->text;
    for (const char* other : {"暂停 PAUSED", "完成 COMPLETE!", "失败 FAILED"}) {
        atlas->startOver();
        title->text = other;
        frames(1);
        title->text = shown;
        frames(1);
        EXPECT_EQ(differences(before, capture(), width), "")
            << "after starting over with " << other << " first";
    }
}

// Off the screen, texts of ever new glyphs at large sizes fill every page of the atlas while the
// panel stays on: each frame on the way, and after, the panel is drawn exactly as before.
TEST_F(TextWindowTest, APanelsTextLooksTheSameWhileAndAfterTheAtlasFillsUp) {
    frames(2);
    const std::vector<std::uint8_t> before = capture();
    GameObject& away = element("Away", *canvas, {4000, 0}, {1200, 400});
    away.getComponent<Image>()->color.a = 0.0f;
    for (char32_t i = 0; i < 4; ++i) {
        std::string glyphs;
        for (char32_t c = 0x4E00 + 120 * i; c < 0x4E00 + 120 * (i + 1); ++c) utf8::append(glyphs, c);
        Text& filler = label(away, glyphs, 250 + 10 * static_cast<int>(i), {0, 0}, {1200, 400}, {1, 1, 1, 1});
        // One line running on to the right, away from the screen.
        filler.wrap = false;
        filler.alignment = TextAnchor::UpperLeft;
    }
    GlyphAtlas* atlas = ui->glyphAtlas();
    ASSERT_NE(atlas, nullptr);
    for (int i = 0; i < 6; ++i) {
        frames(1);
        EXPECT_EQ(differences(before, capture(), width), "") << "while filling, frame " << i + 1;
    }
    EXPECT_GT(atlas->clearings(), 0) << "the atlas never filled up: the test shows nothing";
    away.setActive(false);
    frames(2);
    EXPECT_EQ(differences(before, capture(), width), "") << "after the fillers are gone";
}

}  // namespace
}  // namespace moto::test
