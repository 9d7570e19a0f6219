// Canvas scaling and anchor layout: where rectangles land on screens of different sizes.
#include "platform/ui/UiLayout.h"
#include "ui/UiFixture.h"

namespace moto::test {
namespace {

class Layout : public UiFixture {};

void expectRect(const glm::vec4& seen, const glm::vec4& want) {
    EXPECT_NEAR(seen.x, want.x, 0.01f);
    EXPECT_NEAR(seen.y, want.y, 0.01f);
    EXPECT_NEAR(seen.z, want.z, 0.01f);
    EXPECT_NEAR(seen.w, want.w, 0.01f);
}

TEST_F(Layout, CanvasScalingAndAnchorsPlaceRectsOnEveryScreen) {
    // A 200x100 button anchored to the bottom right corner, its pivot there, 20 pixels in.
    GameObject& corner = element("Corner", {}, {200, 100});
    auto* rt = corner.getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 0};
    rt->setAnchoredPosition({-20, 20});
    // A bar stretched across the top with 10 pixels of margin, 50 high.
    GameObject& bar = element("Bar", {}, {-20, 50});
    auto* brt = bar.getComponent<RectTransform>();
    brt->anchorMin = {0, 1};
    brt->anchorMax = {1, 1};
    brt->pivot = {0.5f, 1};
    brt->setAnchoredPosition({0, -10});
    // A child centred in the corner button, half its width.
    GameObject& child = element("Child", {}, {0, 0}, &corner);
    auto* crt = child.getComponent<RectTransform>();
    crt->anchorMin = {0.25f, 0};
    crt->anchorMax = {0.75f, 1};

    struct Case {
        int width, height;
        float scale;
        glm::vec4 corner, bar, child;  // x, y, width, height in screen pixels
    };
    // At 1920x1080 everything is 1.5 times as big; at 1280x1024 the scale is sqrt(1 * 1024/720).
    const float s = std::sqrt(1024.0f / 720.0f);
    for (const Case& c : {
             Case{1280, 720, 1.0f, {1060, 20, 200, 100}, {10, 660, 1260, 50}, {1110, 20, 100, 100}},
             Case{1920, 1080, 1.5f, {1590, 30, 300, 150}, {15, 990, 1890, 75}, {1665, 30, 150, 150}},
             Case{1280,
                  1024,
                  s,
                  {1280 - 220 * s, 20 * s, 200 * s, 100 * s},
                  {10 * s, 1024 - 60 * s, 1280 - 20 * s, 50 * s},
                  {1280 - 170 * s, 20 * s, 100 * s, 100 * s}},
         }) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine.screen().setSize(c.width, c.height);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        expectRect(rt->placement()->screenBounds(), c.corner);
        expectRect(brt->placement()->screenBounds(), c.bar);
        expectRect(crt->placement()->screenBounds(), c.child);
    }
}

TEST_F(Layout, MatchingWidthOrHeightFollowsThatSide) {
    engine.screen().setSize(2560, 720);
    struct Case {
        float match, scale;
    };
    for (auto [match, scale] : {Case{0.0f, 2.0f}, Case{1.0f, 1.0f}, Case{0.5f, std::sqrt(2.0f)}}) {
        canvas->matchWidthOrHeight = match;
        EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f) << "match " << match;
    }
}

TEST_F(Layout, MovingTheTransformMovesTheAnchoredPositionAndItSurvivesAResize) {
    GameObject& chest = element("Chest", {0, 100}, {50, 50});
    auto* rt = chest.getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};  // hangs from the top edge
    rt->setAnchoredPosition({0, -100});
    ui.layout();
    // The local position is the pivot's place relative to the parent's pivot, as tweens expect.
    EXPECT_FLOAT_EQ(chest.transform().localPosition().y, 360.0f - 100.0f);
    chest.transform().setLocalPosition({0, 200, 0});  // a bob down by 60
    ui.layout();
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -160.0f);
    engine.screen().setSize(1280, 1024);
    const glm::vec4 r = rt->placement()->screenBounds();
    EXPECT_NEAR(r.y + r.w, 1024.0f - 160.0f * canvas->scaleFactor() + 25.0f * canvas->scaleFactor(), 0.01f);
}

TEST_F(Layout, DrawOrderIsSortingOrderThenHierarchyWithLaterSiblingsOnTop) {
    GameObject& a = element("A", {}, {10, 10});
    element("A1", {}, {10, 10}, &a);
    element("B", {}, {10, 10});
    GameObject& overlay = engine.createObject("Overlay");
    overlay.addComponent<Canvas>()->sortingOrder = 5;
    element("Top", {}, {10, 10}, &overlay);
    GameObject& back = engine.createObject("Back");
    back.addComponent<Canvas>()->sortingOrder = -1;
    element("Bottom", {}, {10, 10}, &back);

    std::vector<std::string> order;
    for (const UiElement& e : ui.layout()) order.push_back(e.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Bottom", "A", "A1", "B", "Top"}));
    EXPECT_EQ(ui.raycast(screen({0, 0}))->object->name(), "Top");
}

}  // namespace
}  // namespace moto::test
