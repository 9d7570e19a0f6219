// Text measuring (Latin and Chinese), the missing-font fallback, and what the interface draws.
#include "platform/assets/FolderAssetFiles.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "ui/RecordingCanvas.h"
#include "ui/UiFixture.h"

namespace moto::test {
namespace {

// Measures labels in Latin and Chinese and checks the quads that the interface sends to a
// RecordingCanvas. Measuring goes through the shared FontLibrary, which outlives a test, so a test
// that swaps its fonts has to put them back. Drawing tests lay out a few elements, call
// ui.drawOverlay and compare position, texture and colour; drawing again to the same canvas shows
// what is kept or given back between draws.
void expectNear(glm::vec2 seen, glm::vec2 want) {
    EXPECT_NEAR(seen.x, want.x, 0.01f);
    EXPECT_NEAR(seen.y, want.y, 0.01f);
}

class TextAndDrawing : public UiFixture {
protected:
    // Hangs a text straight on the fixture's canvas; the box width is what wrapping works against.
    Text& label(const std::string& s, int size = 20, glm::vec2 box = {300, 100}) {
        GameObject& o = engine.createObject("Label", canvasObject);
        o.addComponent<RectTransform>()->sizeDelta = box;
        Text* t = o.addComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return *t;
    }
};

TEST_F(TextAndDrawing, PreferredWidthGrowsWithTheTextAndChineseGlyphsAreMeasured) {
    // Fatal, because the widths below mean nothing when the fallback measures them.
    ASSERT_TRUE(FontLibrary::shared().available()) << "the font packages are missing";
    Text& t = label("", 20);
    float last = t.preferredWidth();
    EXPECT_EQ(last, 0.0f);
    // Each string extends the one before, so the width must grow at every step.
    for (const char* s : {"G", "Go", "Go on", "Go on, ride"}) {
        t.text = s;
        EXPECT_GT(t.preferredWidth(), last) << s;
        last = t.preferredWidth();
    }
    t.text = "金币不足！";
    const float w = t.preferredWidth();
    // Five full-width glyphs of about one em each, and one line of about one em high.
    EXPECT_NEAR(w / 5.0f, 20.0f, 3.0f);
    EXPECT_NEAR(t.preferredHeight(), 20.0f * 1.25f, 6.0f);
    t.fontSize = 40;
    // Twice the font size gives twice the width, with 2 pixels left for rounding.
    EXPECT_NEAR(t.preferredWidth(), 2.0f * w, 2.0f);
}

TEST_F(TextAndDrawing, WrappingBreaksAtSpacesAndBetweenChineseCharacters) {
    Text& latin = label("ride ride ride ride ride ride", 20, {120, 100});
    // Twelve glyphs of about 20 pixels in a 120 pixel box make six a line and two lines, though
    // there is no space to break at.
    Text& chinese = label("金币金币金币金币金币金币", 20, {120, 100});
    const float wrapped = latin.preferredHeight();
    latin.wrap = false;
    const float oneLine = latin.preferredHeight();
    EXPECT_GT(oneLine, 0.0f);
    EXPECT_NEAR(wrapped, 3.0f * oneLine, 0.01f) << "two words a line";
    EXPECT_NEAR(chinese.preferredHeight(), 2.0f * oneLine, 0.01f) << "six characters a line";
}

TEST_F(TextAndDrawing, WithoutAFontTextsMeasureWithAFixedAdvanceAndDrawNothing) {
    // Changes the library for the whole process, so the default fonts are set again at the end.
    // The checks in between are EXPECTs, which do not leave the test early.
    FontLibrary::shared().setFontFiles({"/nonexistent/font.ttf"});
    LogCapture errors;
    Text& t = label("abc 金", 10);
    // Five characters, counting the space and the Chinese one alike, at 6 pixels each: 0.6 of the
    // font size of 10.
    EXPECT_FLOAT_EQ(t.preferredWidth(), 5 * 6.0f);
    EXPECT_EQ(errors.count(LogLevel::Error), 1);
    EXPECT_TRUE(errors.contains("font"));
    RecordingCanvas drawn;
    ui.drawOverlay(drawn);
    EXPECT_TRUE(drawn.quads.empty());
    FontLibrary::shared().setFontFiles(FontLibrary::defaultFontFiles());
    EXPECT_TRUE(FontLibrary::shared().available());
}

TEST_F(TextAndDrawing, TheAssetsOwnFontsAreReadThroughTheAssetsAheadOfTheSystems) {
    // A font only the assets hold: the system's chain is emptied, so nothing else can draw.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "moto-asset-fonts";
    std::filesystem::create_directories(folder / "fonts");
    std::filesystem::copy_file(FontLibrary::defaultFontFiles().front(), folder / "fonts" / "Own.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    FontLibrary::shared().setFontFiles({});
    FontLibrary::shared().setAssets(std::make_shared<FolderAssetFiles>(folder));
    LogCapture errors;
    Text& t = label("abc", 10);
    EXPECT_TRUE(FontLibrary::shared().available());
    EXPECT_NE(t.preferredWidth(), 3 * 6.0f) << "measured by the font, not the fixed advance";
    std::filesystem::remove_all(folder);  // read once and kept in memory, as from an archive
    GlyphBitmap glyph;
    EXPECT_TRUE(FontLibrary::shared().rasterize(U'a', 24, glyph)) << "a second size opens it again";
    EXPECT_EQ(errors.count(LogLevel::Error), 0) << errors.all();
    FontLibrary::shared().setAssets(nullptr);
    FontLibrary::shared().setFontFiles(FontLibrary::defaultFontFiles());
}

TEST_F(TextAndDrawing, ImagesDrawWhereTheyAreLaidOutWithColourTintAndGroupAlpha) {
    GameObject& panel = element("Panel", {0, 0}, {400, 200});
    panel.getComponent<Image>()->color = {1, 0, 0, 1};
    // The alpha reaches the children too: Flag ends with 0.5 although its own tint has alpha 1.
    panel.addComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject& flag = element("Flag", {100, 0}, {100, 50}, &panel);
    flag.getComponent<Image>()->sprite = "textures/flag_usa.png";
    flag.getComponent<Image>()->setTint({0.5f, 0.5f, 0.5f, 1});
    GameObject& hidden = element("Hidden", {0, 0}, {10, 10}, &panel);
    hidden.setActive(false);
    GameObject& photo = engine.createObject("Photo", canvasObject);
    photo.addComponent<RectTransform>()->sizeDelta = {64, 64};
    auto picture = std::make_shared<Picture>();
    picture->width = picture->height = 2;
    // 2 by 2 pixels with four bytes each.
    picture->rgba.assign(16, 255);
    photo.addComponent<RawImage>()->setPicture(picture);

    // Makes the canvas scale 1.5, so the 400x200 panel covers 600x300 pixels around the centre at
    // 960, 540.
    engine.screen().setSize(1920, 1080);
    RecordingCanvas drawn;
    ui.drawOverlay(drawn);
    // Panel, Flag and Photo in drawing order; Hidden adds none.
    ASSERT_EQ(drawn.quads.size(), 3u);
    const auto& p = drawn.quads[0];
    expectNear(p.corners[0], {960 - 300, 540 - 150});
    expectNear(p.corners[2], {960 + 300, 540 + 150});
    EXPECT_EQ(p.texture, 0u);
    EXPECT_EQ(p.color, glm::vec4(1, 0, 0, 0.5f));
    const auto& f = drawn.quads[1];
    // The offset of 100 becomes 150 pixels, and half of the 100x50 size becomes 75 by 37.5.
    expectNear(f.corners[0], {960 + 150 - 75, 540 - 37.5f});
    EXPECT_EQ(f.texture, drawn.loaded.at("textures/flag_usa.png"));
    EXPECT_EQ(f.color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_GT(drawn.quads[2].texture, 100u) << "the picture was uploaded";

    // A picture nobody shows any more gives its texture back.
    photo.getComponent<RawImage>()->setPicture(nullptr);
    // The test's own reference has to go as well, or the picture would still be alive at the next
    // draw.
    picture.reset();
    ui.drawOverlay(drawn);
    EXPECT_EQ(drawn.destroyed, 1);
}

// A frame's corners keep their size on every size of button (the recording canvas's textures are 64
// pixels square): the middle stretches, and a button too small for two borders shrinks them
// together. An icon keeps its cell's shape, centred in a wide or a tall rectangle. A cell of a
// sheet maps to its part of the texture, rows counted from the top.
TEST_F(TextAndDrawing, FramesKeepTheirCornersAndIconsTheirShape) {
    struct Case {
        const char* name;
        glm::vec2 size;
        glm::vec4 cell;  // spriteRect
        float border;
        bool keepAspect;
        std::vector<glm::vec4> quads;  // x0, y0, x1, y1 on the 1280x720 screen
        glm::vec4 firstUv, lastUv;
    };
    const Case cases[] = {
        {"a wide button", {200, 100}, {}, 20, false,
         {{540, 310, 560, 330}, {560, 310, 720, 330}, {720, 310, 740, 330}, {540, 330, 560, 390},
          {560, 330, 720, 390}, {720, 330, 740, 390}, {540, 390, 560, 410}, {560, 390, 720, 410},
          {720, 390, 740, 410}},
         {0, 0, 20.0f / 64, 20.0f / 64}, {44.0f / 64, 44.0f / 64, 1, 1}},
        {"a button two borders high", {100, 40}, {}, 20, false,
         {{590, 340, 610, 360}, {610, 340, 670, 360}, {670, 340, 690, 360}, {590, 360, 610, 380},
          {610, 360, 670, 380}, {670, 360, 690, 380}},
         {0, 0, 20.0f / 64, 20.0f / 64}, {44.0f / 64, 44.0f / 64, 1, 1}},
        {"a frame in a sheet's top left cell", {200, 100}, {0, 0, 32, 32}, 8, false,
         {{540, 310, 548, 318}, {548, 310, 732, 318}, {732, 310, 740, 318}, {540, 318, 548, 402},
          {548, 318, 732, 402}, {732, 318, 740, 402}, {540, 402, 548, 410}, {548, 402, 732, 410},
          {732, 402, 740, 410}},
         {0, 0.5f, 8.0f / 64, 40.0f / 64}, {24.0f / 64, 56.0f / 64, 0.5f, 1}},
        {"a wide icon", {200, 100}, {}, 0, true, {{590, 310, 690, 410}}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"a tall icon", {60, 100}, {}, 0, true, {{610, 330, 670, 390}}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"an icon of a wide cell", {60, 100}, {32, 48, 32, 16}, 0, true, {{610, 345, 670, 375}},
         {0.5f, 0, 1, 0.25f}, {0.5f, 0, 1, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = element("Frame", {0, 0}, c.size);
        Image* image = o.getComponent<Image>();
        image->sprite = "textures/interface.png";
        image->spriteRect = c.cell;
        image->border = c.border;
        image->preserveAspect = c.keepAspect;
        RecordingCanvas drawn;
        ui.drawOverlay(drawn);
        ASSERT_EQ(drawn.quads.size(), c.quads.size());
        for (std::size_t i = 0; i < c.quads.size(); ++i) {
            SCOPED_TRACE(i);
            expectNear(drawn.quads[i].corners[0], {c.quads[i].x, c.quads[i].y});
            expectNear(drawn.quads[i].corners[2], {c.quads[i].z, c.quads[i].w});
        }
        // The corner cells map to the texture's corners, the middle to what lies between.
        EXPECT_EQ(drawn.quads.front().uv, c.firstUv);
        EXPECT_EQ(drawn.quads.back().uv, c.lastUv);
        o.setActive(false);
    }
}

// A long text's glyphs are rasterised together on a few threads, each with fonts of its own: the
// same bitmaps, packed where one by one would have put them, so the picture is the same.
TEST_F(TextAndDrawing, GlyphsRasterisedTogetherAreTheOnesRasterisedOneByOneInTheSamePlaces) {
    FontLibrary& fonts = FontLibrary::shared();
    ASSERT_TRUE(fonts.available()) << "the font packages are missing";
    const std::u32string text =
        U"我们非常重视您的个人信息和隐私保护。在您开始游戏之前，请仔细阅读用户协议和隐私政策。为了向您提供"
        U"游戏服务，我们会根据您的网络地址判断大致所在地区 Moto Stunt 123";
    const std::vector<char32_t> codePoints(text.begin(), text.end());
    ASSERT_GE(codePoints.size(), 64u);  // enough for every helper thread to have a share

    const std::vector<GlyphBitmap> together = fonts.rasterizeAll(codePoints, 26);
    ASSERT_EQ(together.size(), codePoints.size());
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        GlyphBitmap alone;
        const bool drawn = fonts.rasterize(codePoints[i], 26, alone);
        EXPECT_EQ(together[i].width, drawn ? alone.width : 0) << i;
        EXPECT_EQ(together[i].height, drawn ? alone.height : 0) << i;
        EXPECT_TRUE(together[i].rgba == alone.rgba || !drawn) << "glyph " << i << " differs";
    }

    RecordingCanvas preparedCanvas, plainCanvas;
    GlyphAtlas prepared(preparedCanvas), plain(plainCanvas);
    prepared.prepare(fonts, codePoints, 26);
    EXPECT_GT(preparedCanvas.updated, 0) << "the glyphs were not rasterised together";
    for (const char32_t cp : codePoints) {
        if (cp == U' ') continue;  // as texts draw them: a space is only an advance
        const GlyphAtlas::Slot* a = prepared.glyph(fonts, cp, 26);
        const GlyphAtlas::Slot* b = plain.glyph(fonts, cp, 26);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (!a) continue;
        EXPECT_EQ(a->uv, b->uv);
        EXPECT_EQ(a->size, b->size);
    }
    EXPECT_EQ(preparedCanvas.updated, plainCanvas.updated);
}

// The first page is small, so the start uploads little; a glyph too large for it, or an atlas of
// one page, has pages of the full size.
TEST_F(TextAndDrawing, TheAtlasFirstPageIsHalfAsWideAndLargerGlyphsGetFullPages) {
    FontLibrary& fonts = FontLibrary::shared();
    ASSERT_TRUE(fonts.available()) << "the font packages are missing";
    RecordingCanvas twoPages;
    GlyphAtlas atlas(twoPages, 256, 2);
    const GlyphAtlas::Slot* small = atlas.glyph(fonts, U'摩', 26);
    ASSERT_NE(small, nullptr);
    const GlyphAtlas::Slot* large = atlas.glyph(fonts, U'托', 180);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(twoPages.createdSizes, (std::vector<glm::ivec2>{{128, 128}, {256, 256}}));
    EXPECT_NE(small->texture, large->texture);
    // Each slot's corners are measured against its own page.
    EXPECT_NEAR((small->uv.z - small->uv.x) * 128.0f, static_cast<float>(small->size.x), 1e-3f);
    EXPECT_NEAR((large->uv.z - large->uv.x) * 256.0f, static_cast<float>(large->size.x), 1e-3f);

    RecordingCanvas onePage;
    GlyphAtlas single(onePage, 256, 1);
    ASSERT_NE(single.glyph(fonts, U'摩', 26), nullptr);
    ASSERT_NE(single.glyph(fonts, U'托', 180), nullptr);
    EXPECT_EQ(onePage.createdSizes, (std::vector<glm::ivec2>{{256, 256}}));
}

TEST_F(TextAndDrawing, TextDrawsOneGlyphQuadPerVisibleCharacterFromTheAtlas) {
    Text& t = label("Hi 金币", 30, {400, 100});
    t.alignment = TextAnchor::MiddleCenter;
    RecordingCanvas drawn;
    ui.drawOverlay(drawn);
    ASSERT_EQ(drawn.quads.size(), 4u) << "the space draws nothing";
    const TextureId atlas = drawn.quads[0].texture;
    EXPECT_NE(atlas, 0u);
    float left = 1e9f, right = -1e9f;
    for (const auto& q : drawn.quads) {
        EXPECT_EQ(q.texture, atlas);
        // Corners 0 and 2 are opposite, so they give the left and right edges of the whole line.
        left = std::min(left, q.corners[0].x);
        right = std::max(right, q.corners[2].x);
        EXPECT_LT(q.uv.x, q.uv.z);
    }
    // Half of the 1280 pixel screen; the slack allows for the empty margins around glyphs.
    EXPECT_NEAR((left + right) / 2.0f, 640.0f, 6.0f) << "centred";
    const int uploads = drawn.updated;
    // Clears the quads but not the counters, so the second draw shows its own four quads and any
    // new upload.
    drawn.quads.clear();
    ui.drawOverlay(drawn);
    EXPECT_EQ(drawn.updated, uploads) << "glyphs are rasterised once";
    EXPECT_EQ(drawn.quads.size(), 4u);
}

// Low memory gives back the glyph pages and the pictures' textures; a lost GL context forgets them
// without giving anything back (the textures went with it). Either way the next draw makes them
// again and shows the same thing.
TEST_F(TextAndDrawing, LowMemoryAndALostCanvasLetTheAtlasAndPicturesGoAndTheNextDrawMakesThemAgain) {
    label("Hi 金币", 30, {400, 100});
    GameObject& photo = engine.createObject("Photo", canvasObject);
    photo.addComponent<RectTransform>()->sizeDelta = {64, 64};
    auto picture = std::make_shared<Picture>();
    picture->width = picture->height = 2;
    picture->rgba.assign(16, 255);
    photo.addComponent<RawImage>()->setPicture(picture);
    RecordingCanvas drawn;
    ui.drawOverlay(drawn);
    const std::size_t quads = drawn.quads.size();
    const int made = drawn.created;  // one glyph page and the picture
    ASSERT_EQ(made, 2);

    struct Case {
        const char* what;
        bool lowMemory;
        int givenBack;
    };
    for (const Case& c : {Case{"low memory", true, 2}, Case{"lost canvas", false, 0}}) {
        SCOPED_TRACE(c.what);
        const int destroyedBefore = drawn.destroyed;
        const int createdBefore = drawn.created;
        if (c.lowMemory) {
            engine.appEvent(AppEvent::LowMemory);
        } else {
            ui.canvasLost();
        }
        EXPECT_EQ(drawn.destroyed - destroyedBefore, c.givenBack);
        EXPECT_EQ(ui.glyphAtlas(), nullptr);
        drawn.quads.clear();
        ui.drawOverlay(drawn);
        EXPECT_EQ(drawn.created - createdBefore, made) << "the page and the picture are made again";
        EXPECT_EQ(drawn.quads.size(), quads);
        ASSERT_NE(ui.glyphAtlas(), nullptr);
        EXPECT_EQ(ui.glyphAtlas()->pageCount(), 1);
    }
}

}  // namespace
}  // namespace moto::test
