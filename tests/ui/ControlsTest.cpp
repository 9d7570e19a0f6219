// Buttons, drop-downs, sliders and input fields as a scene file sets them up and a player uses them.
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PadShortcut.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "ui/UiFixture.h"

namespace moto::test {
namespace {

// GoogleTest builds a new fixture for each test, so every test starts from a freshly loaded scene
// with the counter at zero. The scene's controls report to the Counter on "Menu", where the tests
// read `total` and `last`.
class Controls : public UiFixture {
protected:
    Controls() {
        // The scene replaces the fixture's own canvas.
        const SceneLoadResult r =
            engine.scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/controls.json");
        // ASSERT macros return from the function and so can't be used in a constructor; a failed
        // load is recorded here and the constructor goes on.
        EXPECT_TRUE(r.ok) << r.error;
        frame();
        menu = engine.find("Menu")->getComponent<Counter>();
    }

    // Dereferences without a check, so use it only for objects the scene is sure to hold. For one
    // that may be absent, call `findByPath` and test for null.
    GameObject& at(const std::string& path) { return *engine.findByPath(path); }

    // Points into the loaded scene, so don't use it after a test has loaded the scene again.
    Counter* menu = nullptr;
    std::string clicked;
};

TEST_F(Controls, AClickRunsTheButtonsBindingsInOrderWithTheirArguments) {
    GameObject& play = at("Canvas/Play");
    // `tap` returns an empty string when the tap went through and the reason when it did not.
    ASSERT_EQ(events.tap(play), "");
    EXPECT_EQ(menu->total, 6);
    EXPECT_FALSE(play.activeSelf()) << "the relative binding reached the button itself";

    // Not interactable: nothing runs, and tapping it says why.
    play.setActive(true);
    // The first click switched the button off, so it is made active again above; otherwise the tap
    // could fail for being hidden and not for this flag.
    play.getComponent<Button>()->interactable = false;
    EXPECT_NE(events.tap(play).find("not interactable"), std::string::npos);
    EXPECT_EQ(menu->total, 6);
}

TEST_F(Controls, ABrokenBindingIsOneErrorLineAndTheOthersStillRun) {
    auto* button = at("Canvas/Play").getComponent<Button>();
    // The first binding names an object that isn't there, the second an operation "Menu" lacks,
    // and the third is good. That makes two error lines and one bump.
    button->onClick = {{"Nowhere", "Bump", {}}, {"Menu", "Fly", {}}, {"Menu", "Bump", {}}};
    LogCapture errors;
    button->click();
    EXPECT_EQ(errors.count(LogLevel::Error), 2);
    EXPECT_EQ(menu->total, 1);

    // A binding with a target but no operation: setting the field must return an error text.
    Value bad(std::vector<Value>{Value("Menu")});
    const FieldInfo* field = button->type()->field("onClick");
    EXPECT_NE(field->set(*button, Value(std::vector<Value>{bad})), "");
}

TEST_F(Controls, TheDropDownKeepsItsValueInRangeAndReportsChanges) {
    auto* countries = at("Canvas/Country").getComponent<Dropdown>();
    EXPECT_EQ(countries->value(), 2) << "the scene's 7 is brought into range";
    EXPECT_EQ(at("Canvas/Country/Caption").getComponent<Text>()->text, "China");
    EXPECT_EQ(menu->total, 0) << "setting the value in the scene is no change event";

    struct Case {
        int set, expected, total;
    };
    // Starting from 2, each change adds the new value to the total: -4 becomes 0 and adds 0, 1
    // adds 1, a repeated 1 is no change, and 12 becomes 2, giving 3.
    for (auto [set, expected, total] : {Case{-4, 0, 0}, Case{1, 1, 1}, Case{1, 1, 1}, Case{12, 2, 3}}) {
        countries->setValue(set);
        EXPECT_EQ(countries->value(), expected) << "set " << set;
        EXPECT_EQ(menu->total, total) << "set " << set;
    }
    // With no options left the value must read 0, without another `setValue` call.
    countries->options.clear();
    EXPECT_EQ(countries->value(), 0);
}

TEST_F(Controls, TheDropDownListOpensOnTopAndAnItemChoosesItsIndex) {
    GameObject& country = at("Canvas/Country");
    ASSERT_EQ(events.tap(country), "");
    auto* dropdown = country.getComponent<Dropdown>();
    ASSERT_TRUE(dropdown->isOpen());
    // Items are numbered from 0, so Item1 is the second option. The list hangs under the canvas
    // and not under the drop-down, hence the path.
    GameObject* brazil = engine.findByPath("Canvas/DropdownList/Item1");
    ASSERT_NE(brazil, nullptr);
    ASSERT_EQ(events.tap(*brazil), "");
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(menu->total, 1);
    EXPECT_FALSE(dropdown->isOpen());

    // A tap beside the open list closes it without a choice.
    ASSERT_EQ(events.tap(country), "");
    // A raw press near the screen's corner, since `tap` needs an object to aim at.
    events.pointerDown(9, {5, 5});
    events.pointerUp(9, {5, 5});
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->value(), 1);
}

TEST_F(Controls, TheDropDownListStaysOnTheScreenWhereverTheDropDownIs) {
    // Near the bottom it opens above itself; with no room either side it sits on the bottom edge;
    // taller than the screen, its items get shorter.
    struct Case {
        float y;
        int options;
        const char* opens;
    };
    GameObject& country = at("Canvas/Country");
    auto* dropdown = country.getComponent<Dropdown>();
    auto* rect = country.getComponent<RectTransform>();
    for (auto [y, count, opens] : {Case{200, 3, "below"}, Case{-320, 3, "above"}, Case{-320, 13, "above"},
                                   Case{0, 13, "on the bottom edge"}, Case{0, 40, "shorter"}}) {
        SCOPED_TRACE(testing::Message() << "at " << y << ", " << count << " options");
        rect->setAnchoredPosition({0, y});
        dropdown->options.assign(static_cast<std::size_t>(count), "Somewhere");
        dropdown->show();
        ASSERT_TRUE(dropdown->isOpen());
        // The bounds hold x, y, width and height, with y growing upward: `list.y + list.w` is the
        // top edge.
        const glm::vec4 list = UiLayout::placementOf(*dropdown->list())->screenBounds();
        const glm::vec4 box = UiLayout::placementOf(country)->screenBounds();
        EXPECT_GE(list.y, -0.01f);
        EXPECT_LE(list.y + list.w, 720.01f);
        // The order of the tests matters: a list wholly under the box counts as "below" even if it
        // touches the bottom edge. One that fills the 720 height counts as "shorter", and "over
        // it" matches no case, so it fails.
        const std::string where = list.y + list.w <= box.y + 0.01f  ? "below"
                                  : list.y >= box.y + box.w - 0.01f ? "above"
                                  : list.y < 0.01f ? (list.w < 719.0f ? "on the bottom edge" : "shorter")
                                                   : "over it";
        EXPECT_EQ(where, opens);
        // Hidden before the next case so that `show` places a new list for the new position and
        // options.
        dropdown->hide();
    }
}

TEST_F(Controls, TheProgressBarKeepsItsValueInRangeAndItsFillFollows) {
    auto* bar = at("Canvas/Bar").getComponent<Slider>();
    auto* fill = at("Canvas/Bar/Fill").getComponent<RectTransform>();
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    struct Case {
        float delta, expected;
    };
    // From 0.25 the steps give 0.75, then 1.25 held at 1, then -2 held at 0, then 0.1. Each one
    // changes the value, so the counter reaches 4.
    for (auto [delta, expected] :
         {Case{0.5f, 0.75f}, Case{0.5f, 1.0f}, Case{-3.0f, 0.0f}, Case{0.1f, 0.1f}}) {
        bar->setValue(bar->value() + delta);
        EXPECT_FLOAT_EQ(bar->value(), expected);
        EXPECT_FLOAT_EQ(fill->anchorMax.x, expected);
    }
    EXPECT_EQ(menu->total, 4);
    // This takes 0.1 down to 0 and is the fifth event.
    bar->setValue(bar->value() - 1.0f);
    bar->setValue(bar->value() - 1.0f);  // already at 0: no change, no event
    EXPECT_EQ(menu->total, 5);
    // Comparisons with NaN are false, so a range check alone could let it through; the value must
    // still read 0.
    bar->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
}

TEST_F(Controls, AnInteractableSliderFollowsThePointer) {
    auto* bar = at("Canvas/Bar").getComponent<Slider>();
    bar->interactable = true;
    const glm::vec2 left = screen({-200, -150});
    // The bar is 400 units wide, so 100 from its left end is a quarter. Pointer events act at
    // once, without a frame.
    events.pointerDown(1, left + glm::vec2(100, 0));
    EXPECT_NEAR(bar->value(), 0.25f, 1e-4f);
    // The press began on the bar, so it keeps following the pointer outside it: 500 of 400 is held
    // at 1.
    events.pointerMove(1, left + glm::vec2(500, 0));  // past the end
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    events.pointerUp(1, left);
}

TEST_F(Controls, TheInputFieldTakesTypedTextUntilReturnAndReportsTheText) {
    GameObject& age = at("Canvas/Age");
    auto* field = age.getComponent<InputField>();
    ASSERT_EQ(events.tap(age), "");
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(input.textInputActive());

    // Queued input reaches the field in the next `frame()`. The "x" is dropped, which leaves "12";
    // of "34" only the "3" then fits.
    input.queueText("1x2");
    frame();
    input.queueText("34");  // the limit is three characters
    frame();
    EXPECT_EQ(field->text, "123");
    // The shown text carries a caret while the field has focus; the field's own text never
    // includes it.
    EXPECT_EQ(at("Canvas/Age/Shown").getComponent<Text>()->text, "123|");
    input.queueKey("Backspace", true);
    frame();
    input.queueKey("Backspace", false);
    input.queueKey("Return", true);
    frame();
    EXPECT_EQ(field->text, "12");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(input.textInputActive());
    EXPECT_EQ(menu->last, "12");

    // Pressing elsewhere ends the edit too; a scenario can type through SubmitText.
    ASSERT_EQ(events.tap(age), "");
    // The press alone ends the edit; no release is needed.
    events.pointerDown(2, {5, 5});
    EXPECT_FALSE(field->isFocused());
    menu->last.clear();
    EXPECT_TRUE(engine.callOperation(age, "SubmitText", Value("")));
    EXPECT_EQ(menu->last, "");
    // Works on a field without focus: the text is set and reported in one call.
    EXPECT_TRUE(engine.callOperation(age, "SubmitText", Value("42")));
    EXPECT_EQ(menu->last, "42");
}

TEST_F(Controls, AnEditEndedByTheSceneUnloadingIsNoBrokenBinding) {
    GameObject& age = at("Canvas/Age");
    ASSERT_EQ(events.tap(age), "");
    input.queueText("7");
    frame();
    // Captures from here on, while the field still has focus. Unloading ends the edit although the
    // "Menu" it reports to is going away with the same scene.
    LogCapture log;
    const SceneLoadResult r = engine.scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/controls.json");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
}

TEST_F(Controls, APressedButtonIsTintedAndANonInteractableOneGreyed) {
    GameObject& play = at("Canvas/Play");
    auto* image = play.getComponent<Image>();
    auto* button = play.getComponent<Button>();
    events.pointerDown(1, screen({0, 200}));
    EXPECT_EQ(image->tint(), button->pressedColor);
    events.pointerUp(1, screen({0, -300}));  // released elsewhere: no click
    EXPECT_EQ(image->tint(), button->normalColor);
    EXPECT_EQ(menu->total, 0);
    button->interactable = false;
    // Setting the flag doesn't recolour the image by itself; the tint follows in the next frame,
    // unlike the press above.
    frame();
    EXPECT_EQ(image->tint(), button->disabledColor);
}

TEST_F(Controls, AGamepadPressClicksOneShownButtonThatAnswersIt) {
    // Two shown buttons answer Start, one answers A, one is not interactable.
    std::vector<Button*> buttons;
    for (const char* name : {"First", "Second", "Other", "Greyed"}) {
        GameObject& o = engine.createObject(name);
        auto* b = o.addComponent<Button>();
        const std::string key = name;
        // `key` is captured by value because it goes out of scope with each pass, long before the
        // click.
        b->addClickListener([this, key] { clicked += key + " "; });
        o.addComponent<PadShortcut>()->button = key == "Other" ? "A" : "Start";
        buttons.push_back(b);
    }
    buttons[3]->interactable = false;
    input.queuePadConnected(1, true);
    input.queuePadButton(1, PadButton::Start, true);
    frame();
    EXPECT_EQ(clicked, "First ") << "the press is used up by the first";
    frame();
    EXPECT_EQ(clicked, "First ") << "held is not pressed again";
    input.queuePadButton(1, PadButton::Start, false);
    // Start is released and A pressed within one frame; only "Other" answers A, so "Second" still
    // gets no click.
    input.queuePadButton(1, PadButton::A, true);
    frame();
    EXPECT_EQ(clicked, "First Other ");

    LogCapture errors;
    engine.createObject("Odd").addComponent<PadShortcut>()->button = "Turbo";
    // The unknown button name is met in every frame but must be logged just once.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(errors.count(LogLevel::Error), 1) << errors.all();
}

}  // namespace
}  // namespace moto::test
