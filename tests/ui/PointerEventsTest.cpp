// Pointer events by finger: who gets them, who does not, and the scenario helpers tap, hold and release.
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "ui/UiFixture.h"

#include <gmock/gmock.h>

namespace moto::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Drives fake fingers, a mouse and a wheel through the interface and checks who hears of them.
// Queued input has no effect until frame() runs; the elements made by target() then add lines such
// as "down Gas 3" (event, element, pointer id) to the journal, which keeps growing until a test
// clears it. Positions are canvas units from the centre, turned into pixels by screen(). The later
// tests go through the scenario helpers instead, which answer with an empty string on success and
// otherwise with the reason. ScrolledList adds a clipped, scrolling window to the same setup.
class PointerEvents : public UiFixture {};

// Each finger keeps its own press under its own id, so ids need not start at zero or follow one
// another. The ten-pixel slide of finger 3 stays inside Gas and must add nothing to the journal.
TEST_F(PointerEvents, TwoFingersPressTwoButtonsAndLiftingOneReleasesOnlyItsButton) {
    target("Gas", {400, -200}, {150, 150});
    target("Left", {-400, -200}, {150, 150});
    input.queueTouch(3, screen({400, -200}), TouchPhase::Began);
    input.queueTouch(7, screen({-400, -200}), TouchPhase::Began);
    frame();
    EXPECT_THAT(journal, ElementsAre("down Gas 3", "down Left 7"));
    EXPECT_EQ(events.pressTarget(3)->name(), "Gas");

    journal.clear();
    input.queueTouch(3, screen({410, -190}), TouchPhase::Moved);
    input.queueTouch(7, screen({-400, -200}), TouchPhase::Ended);
    frame();
    EXPECT_THAT(journal, ElementsAre("up Left 7", "click Left 7"));
    EXPECT_TRUE(events.isPressed(3));

    journal.clear();
    frame();  // the held finger stays down while it does not move
    EXPECT_TRUE(journal.empty());
    input.queueTouch(3, screen({410, -190}), TouchPhase::Ended);
    frame();
    EXPECT_THAT(journal, ElementsAre("up Gas 3", "click Gas 3"));
}

// The press on Button began before the capture, so it still has to be closed with an up, or Button
// would stay pressed for good. The click is left out because the finger's end belonged to the
// layer above.
TEST_F(PointerEvents, PointersTakenByALayerAboveReachNothingAndEndPressesWithoutAClick) {
    target("Button", {0, 0}, {300, 300});
    input.queueTouch(1, screen({0, 0}), TouchPhase::Began);
    frame();
    EXPECT_THAT(journal, ElementsAre("down Button 1"));
    journal.clear();
    input.capturePointers();  // an overlay opened over the interface
    input.queueTouch(1, screen({0, 0}), TouchPhase::Ended);
    input.queueTouch(2, screen({0, 0}), TouchPhase::Began);
    input.queueMouseButton(0, true);
    input.queueMouseMove(screen({0, 0}));
    frame();
    EXPECT_THAT(journal, ElementsAre("up Button 1"));
    EXPECT_FALSE(events.isPressed(2));
    EXPECT_FALSE(events.isPressed(PointerEvent::kMouse));
    // The overlay has gone; the finger that pressed on it lifts: still no click below.
    journal.clear();
    // Finger 2 and the mouse button are still down here and nothing captures them again. They must
    // not turn into a late press on Button, which would then also produce a click when they lift.
    frame();
    input.queueTouch(2, screen({0, 0}), TouchPhase::Ended);
    input.queueMouseButton(0, false);
    frame();
    EXPECT_TRUE(journal.empty());
}

// The element under the finger at the start owns the whole press. B therefore sees neither a down
// nor an up, although the finger ends on it.
TEST_F(PointerEvents, UpGoesToThePressedElementAndAClickNeedsTheFingerStillOnIt) {
    target("A", {-200, 0}, {100, 100});
    target("B", {200, 0}, {100, 100});
    input.queueTouch(1, screen({-200, 0}), TouchPhase::Began);
    frame();
    input.queueTouch(1, screen({200, 0}), TouchPhase::Moved);
    frame();
    input.queueTouch(1, screen({200, 0}), TouchPhase::Ended);
    frame();
    EXPECT_THAT(journal, ElementsAre("down A 1", "up A 1"));
}

// A cancelled touch counts as a lift for the press but not as a tap, even though the finger never
// left A.
TEST_F(PointerEvents, AFingerLostWithoutAnEndReleasesWithoutAClick) {
    target("A", {0, 0}, {100, 100});
    input.queueTouch(4, screen({0, 0}), TouchPhase::Began);
    frame();
    input.queueTouch(4, screen({0, 0}), TouchPhase::Canceled);
    frame();
    EXPECT_THAT(journal, ElementsAre("down A 4", "up A 4"));
}

TEST_F(PointerEvents, TheMouseIsPointerMinusOneAndATapWithinOneFrameIsWhole) {
    target("A", {0, 0}, {100, 100});
    // The move is queued ahead of the button so that the press lands on A, at (10, 10) inside its
    // half size of 50.
    input.queueMouseMove(screen({10, 10}));
    input.queueMouseButton(0, true);
    // Press and release share one frame. Looking only at the button's state at the end of the
    // frame would miss the tap, so the queued events have to be handled one by one and in order.
    input.queueMouseButton(0, false);
    frame();
    input.queueTouch(2, screen({0, 0}), TouchPhase::Began);
    input.queueTouch(2, screen({0, 0}), TouchPhase::Ended);
    frame();
    EXPECT_THAT(journal,
                ElementsAre("down A -1", "up A -1", "click A -1", "down A 2", "up A 2", "click A 2"));
}

TEST_F(PointerEvents, TheTopmostElementWinsAndEventsBubbleToTheNearestHandler) {
    target("Under", {0, 0}, {300, 300});
    GameObject& over = target("Over", {0, 0}, {100, 100});          // a later sibling draws on top
    GameObject& label = element("Label", {0, 0}, {50, 50}, &over);  // no handler: its parent gets it
    (void)label;
    // Finger 1 meets Label first, and the event climbs to Over. Finger 2 at x 120 is outside Over,
    // which ends at 50, but inside Under, which ends at 150.
    input.queueTouch(1, screen({0, 0}), TouchPhase::Began);
    input.queueTouch(2, screen({120, 0}), TouchPhase::Began);
    frame();
    EXPECT_THAT(journal, ElementsAre("down Over 1", "down Under 2"));
}

// Two outcomes are told apart: an element that is not there for pointers lets the finger through
// to Under, while one that is merely not interactable swallows it, so neither element hears
// anything.
TEST_F(PointerEvents, HiddenDisabledNonInteractableAndPassThroughElementsGetNoEvents) {
    struct Case {
        const char* what;
        // Changes the upper of the two elements in the one way the case is about.
        std::function<void(GameObject&)> spoil;
        const char* seen;  // who gets the finger at the centre
    };
    const std::vector<Case> cases = {
        {"inactive", [](GameObject& o) { o.setActive(false); }, "down Under 1"},
        {"graphic disabled", [](GameObject& o) { o.getComponent<Image>()->setEnabled(false); },
         "down Under 1"},
        {"not a raycast target", [](GameObject& o) { o.getComponent<Image>()->raycastTarget = false; },
         "down Under 1"},
        {"canvas group lets pointers through",
         [](GameObject& o) { o.addComponent<CanvasGroup>()->blocksRaycasts = false; }, "down Under 1"},
        // A control that is not interactable still covers what lies below.
        {"button not interactable", [](GameObject& o) { o.addComponent<Button>()->interactable = false; },
         ""},
        {"group not interactable",
         [](GameObject& o) {
             // The button's own flag is left alone here, so the silence has to come from the group
             // it belongs to.
             o.addComponent<Button>();
             o.addComponent<CanvasGroup>()->interactable = false;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pair for each case, because the flags and components added by one case would
        // otherwise carry over into the next.
        GameObject& under = target("Under", {0, 0}, {300, 300});
        GameObject& top = target("Top", {0, 0}, {100, 100});
        c.spoil(top);
        journal.clear();
        input.queueTouch(1, screen({0, 0}), TouchPhase::Began);
        // Ending the touch in the same frame leaves finger 1 free to begin again in the next case.
        input.queueTouch(1, screen({0, 0}), TouchPhase::Ended);
        frame();
        if (*c.seen) {
            ASSERT_FALSE(journal.empty());
            // Only the first line is compared: who got the down settles the case, and an up and a
            // click may follow it.
            EXPECT_EQ(journal.front(), c.seen);
        } else {
            EXPECT_TRUE(journal.empty());
        }
        engine.destroy(top);
        engine.destroy(under);
        frame();
    }
}

// Each finger rules out one mistake. The bar drawn covers x -10 to 10 and y -200 to 200. Finger 1
// at y 150 would miss an unrotated bar, finger 2 at x 150 would hit one, and finger 3 at x 15
// would hit a bar whose scale was ignored, since that one reaches to 20.
TEST_F(PointerEvents, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    GameObject& bar = target("Bar", {0, 0}, {400, 40});
    bar.transform().setLocalEulerAngles({0, 0, 90});  // now 40 wide, 400 tall
    bar.transform().setLocalScale({1, 0.5f, 1});      // along its own y: 20 wide
    input.queueTouch(1, screen({0, 150}), TouchPhase::Began);
    input.queueTouch(2, screen({150, 0}), TouchPhase::Began);
    input.queueTouch(3, screen({15, 0}), TouchPhase::Began);
    frame();
    EXPECT_THAT(journal, ElementsAre("down Bar 1"));
}

// ---- scenario helpers ----

TEST_F(PointerEvents, TapHoldAndReleaseUseTheirOwnPointerAtTheCentre) {
    GameObject& button = target("Play", {300, 100}, {200, 80});
    ASSERT_EQ(events.tap(button), "");
    // No frame() is called by the test after the tap: down, up and click are already in the
    // journal when tap() returns.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_THAT(journal[0], HasSubstr("down Play"));
    EXPECT_THAT(journal[2], HasSubstr("click Play"));
    // The id is whatever follows the last space of a journal line.
    const std::string tapId = journal[0].substr(journal[0].rfind(' ') + 1);
    EXPECT_NE(tapId, "-1");

    journal.clear();
    GameObject& gas = target("Gas", {-300, 100}, {200, 80});
    ASSERT_EQ(events.hold(gas), "");
    // A second hold while the first lasts must get a pointer of its own, or releasing one button
    // would let go of both.
    ASSERT_EQ(events.hold(button), "");
    frame();
    frame();
    EXPECT_EQ(journal.size(), 2u) << "held pointers stay down across frames";
    // Game code that checks the screen's fingers sees the held pointers as touches.
    EXPECT_EQ(input.touchCount(), 2);
    ASSERT_EQ(events.release(gas), "");
    frame();
    EXPECT_THAT(journal.back(), HasSubstr("click Gas"));
    // journal[1] is the down of Play, the second hold since the journal was cleared, so this
    // checks that Play's pointer outlived the release of Gas.
    EXPECT_TRUE(events.isPressed(std::stoi(journal[1].substr(journal[1].rfind(' ') + 1))));
    // Releasing twice is refused with a reason instead of sending a second up.
    EXPECT_THAT(events.release(gas), HasSubstr("not held"));
    ASSERT_EQ(events.release(button), "");
    frame();
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

// Every element fails for a different cause, and the helper has to name that cause rather than
// just report a miss.
TEST_F(PointerEvents, ATapOnAnElementThatCannotBeHitSaysWhy) {
    GameObject& hidden = target("Hidden", {0, 0}, {100, 100});
    hidden.setActive(false);
    GameObject& covered = target("Covered", {300, 0}, {100, 100});
    // Made after Covered and larger than it, so it lies on top and takes the centre that tap()
    // aims at.
    target("Cover", {300, 0}, {200, 200});
    GameObject& off = target("Off", {-300, 0}, {100, 100});
    off.addComponent<Button>()->interactable = false;
    GameObject& plain = element("Plain", {0, 250}, {100, 100});
    // The label has no button of its own; the reason comes from Off, the parent that would have
    // handled the event.
    GameObject& label = engine.createObject("Label", &off);
    label.addComponent<RectTransform>();
    label.addComponent<Text>()->text = "Off";
    GameObject& nowhere = engine.createObject("Nowhere");
    GameObject& beyond =
        target("Beyond", {-1402, 0}, {230, 280});  // its centre 762 pixels left of the screen

    struct Case {
        GameObject* target;
        const char* why;
    };
    for (auto [o, why] :
         {Case{&hidden, "hidden"}, Case{&covered, "covered by Canvas/Cover"}, Case{&off, "not interactable"},
          Case{&label, "not interactable"}, Case{&plain, "handles pointer events"},
          Case{&nowhere, "not on an active canvas"}, Case{&beyond, "off the screen"}}) {
        SCOPED_TRACE(o->name());
        EXPECT_THAT(events.tap(*o), HasSubstr(why));
        // A refused hold must not leave a pointer down, which the empty journal confirms at the
        // end.
        EXPECT_THAT(events.hold(*o), HasSubstr(why));
    }
    EXPECT_TRUE(journal.empty());
}

class ScrolledList : public UiFixture {
protected:
    ScrolledList() {
        // A window 400 wide at the canvas centre; its content, 1000 wide, starts at its left edge
        // with five 180-wide items 200 apart.
        window = &element("Window", {-200, 0}, {400, 100});
        auto* w = window->getComponent<RectTransform>();
        // With the pivot on the left edge, x -200 is where the window starts, so it spans -200 to
        // 200.
        w->pivot = {0.0f, 0.5f};
        // Fully transparent but still an image. At the canvas centre, where the wheel test points,
        // there is only this image, in the gap between Item0 (-190 to -10) and Item1 (10 to 190).
        window->getComponent<Image>()->color = glm::vec4(0.0f);
        window->addComponent<RectMask>();
        list = window->addComponent<ScrollRect>();
        content = &engine.createObject("Content", window);
        auto* c = content->addComponent<RectTransform>();
        // Content and window both have their pivot at the left edge, so the content's local x is 0
        // at the start and goes negative as the list scrolls on.
        c->anchorMin = c->anchorMax = c->pivot = {0.0f, 0.5f};
        c->sizeDelta = {1000, 100};
        list->content = c;
        for (int i = 0; i < 5; ++i) {
            GameObject& item = target("Item" + std::to_string(i),
                                      {100.0f + 200.0f * static_cast<float>(i), 0}, {180, 80}, content);
            auto* r = item.getComponent<RectTransform>();
            // Measured from the content's left edge, item i is centred at 100 + 200 * i: Item0
            // spans 10 to 190 and Item4 810 to 990.
            r->anchorMin = r->anchorMax = {0.0f, 0.5f};
        }
        frame();
    }
    // Runs from 0 down to -600, the content's 1000 less the window's 400.
    float scrolled() const { return content->transform().localPosition().x; }
    // Takes 0 to 4, the items the constructor makes; the path is looked up afresh on each call.
    GameObject& item(int i) { return *engine.findByPath("Canvas/Window/Content/Item" + std::to_string(i)); }

    GameObject* window = nullptr;
    GameObject* content = nullptr;
    ScrollRect* list = nullptr;
};

TEST_F(ScrolledList, ADragScrollsWithinReachAndThePressedItemGetsNoClick) {
    ASSERT_EQ(events.hold(item(0)), "");
    // Six steps of 50 add up to exactly 300, so no part of the drag may be lost to a starting
    // threshold.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(events.drag(item(0), {-50, 0}), "");
    EXPECT_NEAR(scrolled(), -300.0f, 0.01f);
    ASSERT_EQ(events.drag(item(0), {-2000, 0}), "");
    EXPECT_NEAR(scrolled(), -600.0f, 0.01f);  // the content's right edge at the window's
    ASSERT_EQ(events.release(item(0)), "");
    // 1000 is the id that hold() gave its pointer. The up still reaches Item0, although the list
    // has carried it out of the window by then.
    EXPECT_EQ(journal, (std::vector<std::string>{"down Item0 1000", "up Item0 1000"}));

    // Code may put the content anywhere; the list brings it back within reach at the next frame.
    content->transform().setLocalPosition({250, 0, 0});
    frame();
    EXPECT_NEAR(scrolled(), 0.0f, 0.01f);
}

TEST_F(ScrolledList, TheWheelOverTheListScrollsItAndNothingElse) {
    input.queueMouseMove(screen({0, 0}));
    input.queueMouseWheel({0, -1});  // a notch towards the user: on through the list
    frame();
    EXPECT_NEAR(scrolled(), -120.0f, 0.01f);
    // One notch is worth 120, so three back from -120 would give 240; the list stops at 0.
    input.queueMouseWheel({0, 3});
    frame();
    EXPECT_NEAR(scrolled(), 0.0f, 0.01f);
    // 250 above the centre is well outside the window, which reaches only 50 up.
    input.queueMouseMove(screen({0, 250}));
    input.queueMouseWheel({0, -1});
    frame();
    EXPECT_NEAR(scrolled(), 0.0f, 0.01f);
}

TEST_F(ScrolledList, AnItemOutOfTheWindowIsNeitherHitNorTappedButIsReachable) {
    // Item 3 lies right of the window, on the screen: drawn nowhere, hit nowhere, refused by a
    // tap; item 4 is off the screen too.
    const glm::vec2 centre = UiLayout::placementOf(item(3))->screenCentre();
    // Sent straight to the event system under an id of the test's own, without the input queue or
    // a frame. Item3 is centred at canvas x 500, beyond the window's edge at 200 but within the
    // screen's at 640.
    events.pointerDown(7, centre);
    events.pointerUp(7, centre);
    EXPECT_TRUE(journal.empty());
    EXPECT_THAT(events.tap(item(3)), HasSubstr("scrolled or clipped out of view"));
    // Item4, centred at x 700, is both clipped and off the screen; the screen is the reason given.
    EXPECT_THAT(events.tap(item(4)), HasSubstr("off the screen"));
    // A player would scroll to it: the check does, and puts the list back.
    EXPECT_EQ(events.reachable(item(3)), "");
    EXPECT_EQ(events.reachable(item(4)), "");
    EXPECT_NEAR(scrolled(), 0.0f, 0.01f);
    // Covers the whole screen, so no amount of scrolling can bring Item4 out from under it.
    target("Cover", {0, 0}, {1280, 720});
    EXPECT_THAT(events.reachable(item(4)), HasSubstr("covered by Canvas/Cover"));
}

}  // namespace
}  // namespace moto::test
