// The riding buttons' layout: on the screen and apart whatever the player does, presets, the store.
#include "gamedata/PrefKeys.h"
#include "gamedata/TouchLayout.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace moto {
namespace {

using L = TouchLayout;

// The canvas of a 1024x768 tablet, a 1920x1080 phone and a 2340x1080 phone at the default scaling.
const glm::vec2 kCanvases[] = {{1108.5f, 831.4f}, {1280.0f, 720.0f}, {1413.0f, 652.2f}};

// Checks the rules that hold for a layout after any change: each button lies wholly on the canvas,
// and each pair is at least kGap apart. Places are centres with full sizes, so edges are half a
// size away. The small tolerance absorbs float rounding.
void expectApart(const L& layout) {
    EXPECT_TRUE(layout.valid());
    for (int i = 0; i < L::kButtonCount; ++i) {
        const L::Place& a = layout.place(i);
        EXPECT_GE(a.centre.x - a.size.x / 2, -1e-3f) << L::buttonName(i);
        EXPECT_GE(a.centre.y - a.size.y / 2, -1e-3f) << L::buttonName(i);
        EXPECT_LE(a.centre.x + a.size.x / 2, layout.canvas().x + 1e-3f) << L::buttonName(i);
        EXPECT_LE(a.centre.y + a.size.y / 2, layout.canvas().y + 1e-3f) << L::buttonName(i);
        for (int j = i + 1; j < L::kButtonCount; ++j) {
            const L::Place& b = layout.place(j);
            // The free space along each axis, negative where the two overlap on that axis.
            const glm::vec2 gap = glm::abs(a.centre - b.centre) - (a.size + b.size) / 2.0f;
            // One clear axis is enough. A gas button directly above the hand brake overlaps it
            // across but has kGap between them in height, so the larger of the two numbers
            // decides.
            EXPECT_GE(std::max(gap.x, gap.y), L::kGap - 1e-3f)
                << L::buttonName(i) << " and " << L::buttonName(j);
        }
    }
}

TEST(TouchLayout, EveryPresetFitsEveryScreenShapeAndEachIsWhatItSays) {
    for (glm::vec2 canvas : kCanvases) {
        SCOPED_TRACE(testing::Message() << "canvas " << canvas.x << "x" << canvas.y);
        const L standard = L::preset(L::Preset::Default, canvas);
        const L left = L::preset(L::Preset::LeftHanded, canvas);
        const L thumb = L::preset(L::Preset::OneThumb, canvas);
        for (const L* layout : {&standard, &left, &thumb}) expectApart(*layout);
        EXPECT_GT(standard.place(L::Gas).centre.x, canvas.x / 2);
        EXPECT_LT(standard.place(L::LeftSteer).centre.x, canvas.x / 2);
        // Left-handed is the mirror image, except that the steering keeps its order.
        const auto mirrored = [](int i) {
            // Mirroring alone would put left steering to the right of right steering. Each of the
            // pair is therefore compared with the other's mirrored place, where a centre at x 300
            // on a canvas 1280 wide lands at 980.
            return i == L::LeftSteer ? L::RightSteer : i == L::RightSteer ? L::LeftSteer : i;
        };
        for (int i = 0; i < L::kButtonCount; ++i) {
            EXPECT_FLOAT_EQ(left.place(i).centre.x, canvas.x - standard.place(mirrored(i)).centre.x)
                << L::buttonName(i);
            EXPECT_GT(thumb.place(i).centre.x, canvas.x / 2) << L::buttonName(i);
        }
        for (const L* layout : {&standard, &left, &thumb})
            EXPECT_LT(layout->place(L::LeftSteer).centre.x, layout->place(L::RightSteer).centre.x);
    }
}

TEST(TouchLayout, ADraggedButtonStaysWhollyOnTheScreenAndOutOfTheOthers) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        glm::vec2 to;
        glm::vec2 expected;
    };
    // The gas is 150 square, so on the 1280x720 canvas its centre can lie from 75 to 1205 across
    // and 75 to 645 up, with y growing upwards. A pushed button clears the neighbour by half of
    // both heights plus kGap: for the hand brake at 290 that is (150 + 110) / 2 = 130. Dropped at
    // 320 it goes above, at 280 below.
    const Case cases[] = {
        {"into the middle", {640, 400}, {640, 400}},
        {"past the top right corner", {5000, 5000}, {1280 - 75, 720 - 75}},
        {"past the left edge", {-300, 400}, {75, 400}},
        {"onto the right steering from above: pushed up over it", {300, 130}, {300, 110 + 150 + L::kGap}},
        {"onto the hand brake from above: pushed up over it", {1170, 320}, {1170, 290 + 130 + L::kGap}},
        {"onto the hand brake at the right edge: pushed over it, not off the screen",
         {1200, 280},
         {1200, 290 - 130 - L::kGap}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        L layout;
        // True means that the button found a place, not that it landed on the point asked for: the
        // corrected rows return true as well.
        EXPECT_TRUE(layout.moveTo(L::Gas, c.to));
        EXPECT_NEAR(layout.place(L::Gas).centre.x, c.expected.x, 0.01f);
        EXPECT_NEAR(layout.place(L::Gas).centre.y, c.expected.y, 0.01f);
        expectApart(layout);
    }
    L layout;
    const L::Place before = layout.place(L::Gas);
    // Between the brake and the nitro there is a gap of 50 for a button of 150: it stays where it was.
    EXPECT_FALSE(layout.moveTo(L::Gas, {990, 210}));
    // An infinite target is refused, while a far but finite one such as 5000 is brought back to
    // the edge.
    EXPECT_FALSE(layout.moveTo(L::Gas, {inf, 0}));
    EXPECT_FALSE(layout.moveTo(7, {100, 100}));
    // Compared exactly: a refused move must leave the place untouched, not merely close to it.
    EXPECT_EQ(layout.place(L::Gas).centre, before.centre);
}

TEST(TouchLayout, ResizingKeepsTheShapeWithinItsLimitsAndRefusesWhenThereIsNoRoom) {
    L layout;
    // The request has the button's own 130 to 110 shape. Growing, the longer side meets kMaxSide
    // first and the height follows in proportion; shrinking, the shorter side meets kMinSide
    // first. That way both sides stay within the limits.
    EXPECT_TRUE(layout.resizeTo(L::HandBrake, {1300, 1100}));  // as wide as it goes, the shape kept
    EXPECT_NEAR(layout.place(L::HandBrake).size.x, L::kMaxSide, 0.01f);
    EXPECT_NEAR(layout.place(L::HandBrake).size.y, L::kMaxSide * 110 / 130, 0.01f);
    expectApart(layout);
    EXPECT_TRUE(layout.resizeTo(L::HandBrake, {13, 11}));
    EXPECT_NEAR(layout.place(L::HandBrake).size.y, L::kMinSide, 0.01f);
    expectApart(layout);

    // Grown into the gas beside it, the hand brake moves out of the way, on the screen.
    L grown;
    EXPECT_TRUE(grown.resizeTo(L::HandBrake, {200, 200}));
    expectApart(grown);
    // The hand brake starts at a height of 290, so a larger y shows that it was the resized button
    // that gave way.
    EXPECT_GT(grown.place(L::HandBrake).centre.y, 290.0f);
}

TEST(TouchLayout, AStoredLayoutComesBackOnItsOwnScreenShapeOnly) {
    PreferenceStore store;
    L layout(kCanvases[1]);
    ASSERT_TRUE(layout.moveTo(L::Gas, {700, 400}));
    ASSERT_TRUE(layout.resizeTo(L::Gas, {200, 200}));
    layout.save(store);
    // The key carries the screen's shape class, so each class keeps a layout of its own.
    EXPECT_TRUE(store.hasKey(keys::touchLayout("16x9")));

    const L back = L::load(store, {1280, 720});
    for (int i = 0; i < L::kButtonCount; ++i) {
        EXPECT_NEAR(back.place(i).centre.x, layout.place(i).centre.x, 0.01f) << L::buttonName(i);
        EXPECT_NEAR(back.place(i).centre.y, layout.place(i).centre.y, 0.01f) << L::buttonName(i);
        // Sizes are stored as canvas units and must come back exactly. Centres are stored as
        // fractions of the canvas, so they pass through a division and a multiplication and get a
        // tolerance.
        EXPECT_EQ(back.place(i).size, layout.place(i).size) << L::buttonName(i);
    }
    // The same shape a little larger: the fractions follow it. Another shape keeps its default.
    EXPECT_NEAR(L::load(store, {1300, 731.25f}).place(L::Gas).centre.x, 700.0f * 1300 / 1280, 0.05f);
    EXPECT_EQ(L::load(store, kCanvases[0]).place(L::Gas).centre, L(kCanvases[0]).place(L::Gas).centre);
}

TEST(TouchLayout, ABadStoredLayoutGivesTheDefaultAndIsKept) {
    const std::string good = L().toText();
    // Everything after the gas entry, starting with its semicolon. A changed gas entry can be put
    // in front to make a complete layout, and dropping the semicolon leaves one without the gas.
    const std::string others = good.substr(good.find(';'));
    const std::string bad[] = {
        "GasInput 0.5 0.5 150",                   // a number short
        good + "; Horn 0.5 0.5 100 100",          // no such button
        others.substr(1),                         // the gas left out
        "GasInput nan 0.5 150 150" + others,      // not a number
        "GasInput 0.5 0.5 900 150" + others,      // too big
        "GasInput 0.5 0.5 150 150 150" + others,  // a number too many
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        PreferenceStore store;
        store.setString(keys::touchLayout("16x9"), text);
        const L loaded = L::load(store, {1280, 720});
        // One bad entry discards the whole text, not just that button.
        EXPECT_EQ(loaded.place(L::Gas).centre, L().place(L::Gas).centre);
        // Loading leaves the refused text in the store, unlike a refused ride, which is emptied.
        EXPECT_EQ(store.getString(keys::touchLayout("16x9")), text);
    }
}

TEST(TouchLayout, ScreensFallIntoThreeShapeClassesEitherWayUp) {
    struct Case {
        glm::vec2 screen;
        const char* expected;
    };
    // The longer side is measured against the shorter, so 768x1024 is classed like 1024x768.
    // 1280x800, at 1.6, still counts as 16x9, and 2340x1080, at about 2.17, as 20x9. A 0x0 screen
    // has no ratio and falls back to 16x9.
    for (auto [screen, expected] :
         {Case{{1024, 768}, "4x3"}, Case{{768, 1024}, "4x3"}, Case{{1280, 800}, "16x9"},
          Case{{1920, 1080}, "16x9"}, Case{{2340, 1080}, "20x9"}, Case{{0, 0}, "16x9"}}) {
        EXPECT_EQ(L::aspectClass(screen), expected) << screen.x << "x" << screen.y;
    }
}

}  // namespace
}  // namespace moto
