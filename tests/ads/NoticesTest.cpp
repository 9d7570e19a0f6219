// The notices: the floating Tip fitted to its text and gone after 1.7 s, and the Info panel.
#include "ads/AdsFixture.h"
#include "ads/Info.h"
#include "ads/Tip.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace moto::test {
namespace {

class Notices : public AdsFixture {
protected:
    // Tip::Show returns null when the scene holds no Canvas, so one is made before each test of
    // this fixture.
    Notices() {
        engine.screen().setSize(1280, 720);
        engine.createObject("Canvas").addComponent<Canvas>();
    }
    static Text& label(Tip& tip) { return *tip.gameObject().find("Content/Text")->getComponent<Text>(); }
    static RectTransform& frame(Tip& tip) {
        return *tip.gameObject().find("Content")->getComponent<RectTransform>();
    }
};

TEST_F(Notices, TheFrameIsTheTextsPreferredSizePlusItsMargins) {
    // One character and a whole sentence: a frame of fixed size could fit one of them but not
    // both.
    for (const char* text : {"好", "金币不足！请先观看视频获得更多金币，再来购买这辆摩托车。"}) {
        SCOPED_TRACE(text);
        Tip* tip = Tip::Show(text);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(label(*tip).text, text);
        // Guards the two size checks below. If the text measured nothing, a bare 50 by 10 frame
        // would satisfy them.
        EXPECT_GT(label(*tip).preferredWidth(), 0.0f);
        EXPECT_FLOAT_EQ(frame(*tip).sizeDelta.x, label(*tip).preferredWidth() + 50.0f);
        EXPECT_FLOAT_EQ(frame(*tip).sizeDelta.y, label(*tip).preferredHeight() + 10.0f);
        EXPECT_EQ(tip->gameObject().parent(), engine.find("Canvas"));
    }
}

TEST_F(Notices, TheNoticePopsFloatsAndIsGoneAfterOnePointSevenSeconds) {
    // The notice destroys itself, so a Handle is held. It turns false once the object is gone,
    // where a plain pointer would dangle.
    Handle<GameObject> notice(&Tip::Show("已复制")->gameObject());
    EXPECT_EQ(notice->transform().localScale(), glm::vec3(0.0f));
    const float startY = notice->transform().position().y;
    float largest = 0.0f;
    // The peak is sampled after each frame because the overshoot is over by the tenth, when the
    // scale is back at exactly 1.
    for (int frame = 0; frame < 10; ++frame) {  // 0.2 s
        frames(1);
        largest = std::max(largest, notice->transform().localScale().x);
    }
    EXPECT_GT(largest, 1.0f);  // the back-out ease overshoots
    EXPECT_FLOAT_EQ(notice->transform().localScale().x, 1.0f);
    frames(50);  // 1.2 s: held
    EXPECT_FLOAT_EQ(notice->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(notice->transform().position().y, startY);
    // 10 + 50 + 23 = 83 frames of 0.02 s. Two more make 85, which is the full 1.7 s.
    frames(23);  // 1.66 s: rising and shrinking
    ASSERT_TRUE(notice);
    EXPECT_GT(notice->transform().position().y, startY + 150.0f);
    EXPECT_LT(notice->transform().localScale().x, 0.2f);
    frames(2);  // 1.7 s
    EXPECT_FALSE(notice);
}

TEST_F(Notices, GameTimeDrivesTheNotice) {
    Handle<GameObject> notice(&Tip::Show("暂停")->gameObject());
    engine.time().setTimeScale(0.0f);
    // 200 frames would be 4 s at normal speed, over twice the notice's life. At scale 0 none of it
    // counts, and the 90 frames after that (1.8 s) are enough to end it.
    frames(200);
    EXPECT_TRUE(notice);
    engine.time().setTimeScale(1.0f);
    frames(90);
    EXPECT_FALSE(notice);
}

TEST_F(AdsFixture, ANoticeNeedsACanvas) {
    LogCapture log;
    EXPECT_EQ(Tip::Show("无处显示"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST_F(AdsFixture, InfoShowsOnThePanelThereIsAndNowhereWithoutOne) {
    LogCapture log;
    Info::ShowInfoStatic("金币不足！");  // no panel in the scene
    // A missing panel is passed over in silence, unlike a missing canvas for Tip, which logs one
    // error.
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    // A panel that starts hidden never ran its created hook; it is still found.
    GameObject& panel = engine.createObject("Info");
    panel.setActive(false);
    GameObject& text = engine.createObject("Text", &panel);
    text.addComponent<Text>();
    Info* info = panel.addComponent<Info>();
    info->infoText = text.getComponent<Text>();
    Info::ShowInfoStatic("金币不足！");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.getComponent<Text>()->text, "金币不足！");
    info->HideInfo();
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(AdsFixture, AnInfoPanelHidesItselfWhenCreated) {
    GameObject& panel = engine.createObject("Info");
    // The object is active, so the hook runs inside addComponent and the panel is hidden before
    // any frame. Hiding it does not clear instance().
    panel.addComponent<Info>();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Info::instance(), panel.getComponent<Info>());
}

}  // namespace
}  // namespace moto::test
