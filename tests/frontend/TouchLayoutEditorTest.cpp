// The touch layout editor under fingers: a drag, a two-finger pinch, the presets and the reset, stored.
#include "frontend/TouchLayoutEditor.h"
#include "gamedata/PrefKeys.h"
#include "platform/store/PreferenceStore.h"
#include "ui/UiFixture.h"

namespace moto::test {
namespace {

// Feeds fingers and mouse clicks to the touch layout editor on a 1280x720 canvas and compares the
// layout in the editor, the buttons as drawn and the text in the store. The fixture builds the
// panel switched off, gives it one element per button and then switches it on, which opens the
// editor. Input is queued and takes effect with the next frame(), so each step of a gesture is
// followed by one.
class LayoutEditor : public UiFixture {
protected:
    LayoutEditor() {
        PreferenceStore::setShared(&store);
        GameObject& panel = element("Editor", {0, 0}, {0, 0});
        panel.getComponent<RectTransform>()->stretch();
        panel.setActive(false);
        editor = panel.addComponent<TouchLayoutEditor>();
        // Elements are added in the order of the button numbers, so a number like TouchLayout::Gas
        // is also the index into this list. drawnAt() relies on that.
        for (int i = 0; i < TouchLayout::kButtonCount; ++i) {
            editor->buttons.emplace_back(&element(TouchLayout::buttonName(i), {0, 0}, {10, 10}, &panel));
        }
        panel.setActive(true);
        frame();
    }
    // The store is a member of this class and is destroyed before the base fixture, so the shared
    // pointer to it is cleared first.
    ~LayoutEditor() override { PreferenceStore::setShared(nullptr); }

    // Reads the layout back from the store, so the checks cover what was saved and not what the
    // editor holds in memory.
    TouchLayout stored() { return TouchLayout::load(store, {1280, 720}); }
    glm::vec2 drawnAt(int button) {
        return editor->buttons[static_cast<std::size_t>(button)]
            ->getComponent<RectTransform>()
            ->anchoredPosition();
    }

    PreferenceStore store;
    TouchLayoutEditor* editor = nullptr;
};

TEST_F(LayoutEditor, OneFingerDragsAButtonAndASecondPinchesItAndTheLayoutIsStoredOnLifting) {
    const glm::vec2 gas = editor->layout().place(TouchLayout::Gas).centre;  // 1280x720: canvas = screen
    input.queueTouch(1, gas, TouchPhase::Began);
    frame();
    EXPECT_EQ(editor->selected, TouchLayout::Gas);
    // The second finger 100 to the left, then 150: half as big again.
    input.queueTouch(2, gas - glm::vec2(100, 0), TouchPhase::Began);
    frame();
    // The distance between the fingers grows from 100 to 150, a factor of 1.5, so a side of 150
    // becomes 225.
    input.queueTouch(2, gas - glm::vec2(150, 0), TouchPhase::Moved);
    frame();
    EXPECT_NEAR(editor->layout().place(TouchLayout::Gas).size.x, 225.0f, 0.01f);
    EXPECT_TRUE(editor->layout().valid());
    input.queueTouch(2, gas - glm::vec2(150, 0), TouchPhase::Ended);
    frame();
    EXPECT_FALSE(store.hasKey(keys::touchLayout("16x9")));  // a finger is still on it

    // Read again after the pinch, so the drag is measured from where the button is now. The finger
    // itself is still at gas, so its offset of (-450, 20) is the distance the button has to move.
    const glm::vec2 start = editor->layout().place(TouchLayout::Gas).centre;
    input.queueTouch(1, gas + glm::vec2(-450, 20), TouchPhase::Moved);
    frame();
    const glm::vec2 moved = start + glm::vec2(-450, 20);
    EXPECT_NEAR(editor->layout().place(TouchLayout::Gas).centre.x, moved.x, 0.01f);
    EXPECT_NEAR(editor->layout().place(TouchLayout::Gas).centre.y, moved.y, 0.01f);
    EXPECT_EQ(drawnAt(TouchLayout::Gas), editor->layout().place(TouchLayout::Gas).centre);
    // The last finger leaves, and only now is the layout written.
    input.queueTouch(1, gas + glm::vec2(-450, 20), TouchPhase::Ended);
    frame();
    EXPECT_NEAR(stored().place(TouchLayout::Gas).centre.x, moved.x, 0.01f);
    EXPECT_NEAR(stored().place(TouchLayout::Gas).size.x, 225.0f, 0.1f);
}

TEST_F(LayoutEditor, ThePresetsAreStoredAtOnceAndTheResetGoesBackToTheLayoutAtOpening) {
    editor->PresetOneThumb();
    EXPECT_EQ(store.getString(keys::touchLayout("16x9")),
              TouchLayout::preset(TouchLayout::Preset::OneThumb, {1280, 720}).toText());
    editor->PresetLeftHanded();
    // 640 is the middle of the canvas, so the gas button has to be in the left half, both as drawn
    // and as stored.
    EXPECT_LT(drawnAt(TouchLayout::Gas).x, 640.0f);
    EXPECT_LT(stored().place(TouchLayout::Gas).centre.x, 640.0f);
    editor->ResetLayout();
    // The store was empty when the editor opened, so the reset leads to the default layout and not
    // to the preset chosen before.
    EXPECT_EQ(store.getString(keys::touchLayout("16x9")), TouchLayout({1280, 720}).toText());

    // Opened again, the editor starts from what is stored; the mouse's own size steps work on the
    // button chosen last, within the limits.
    editor->PresetLeftHanded();
    // Switching the panel off and on opens the editor again. The layout it loads now, the
    // left-handed one, becomes the new target of the reset.
    editor->gameObject().setActive(false);
    editor->gameObject().setActive(true);
    input.queueMouseMove(editor->layout().place(TouchLayout::Nitro).centre);
    input.queueMouseButton(0, true);
    // The press gets a frame of its own before the release, so the editor sees a click on the
    // button and selects it.
    frame();
    input.queueMouseButton(0, false);
    frame();
    ASSERT_EQ(editor->selected, TouchLayout::Nitro);
    // More steps than are needed, so the size has to stop at the limit and the layout stays valid.
    for (int i = 0; i < 20; ++i) editor->Bigger();
    EXPECT_NEAR(editor->layout().place(TouchLayout::Nitro).size.x, TouchLayout::kMaxSide, 0.01f);
    EXPECT_TRUE(stored().valid());
    editor->ResetLayout();
    EXPECT_EQ(store.getString(keys::touchLayout("16x9")),
              TouchLayout::preset(TouchLayout::Preset::LeftHanded, {1280, 720}).toText());
}

}  // namespace
}  // namespace moto::test
