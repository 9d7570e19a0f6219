// The drawing quality setting headless: nothing stored without a renderer to ask, a choice stored
// and shown, a bad choice or a bad stored value refused with a line.
#include "frontend/QualitySetting.h"
#include "gamedata/PrefKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

namespace moto {
namespace {

// Builds a quality setting with three indicator objects on an engine without a renderer and checks
// which level is stored, reported and shown. A test fills the store if it needs to, calls make()
// once, then changes the level through SetQuality and reads the indicators back through shown().
// The stage lends its store to the whole process while it lives.
struct QualityStage {
    QualityStage() { PreferenceStore::setShared(&store); }
    ~QualityStage() { PreferenceStore::setShared(nullptr); }

    QualitySetting& make() {
        // Inactive while its fields are set, as a scene file sets them before the created hook.
        GameObject& o = engine.createObject("Quality");
        o.setActive(false);
        // The order low, medium, high is also the order of the values in shown(), so {false, true,
        // false} means medium. A second call would add three more bars while the handles below
        // still took the first three.
        for (const char* name : {"lowOn", "mediumOn", "highOn"}) bars.push_back(&engine.createObject(name));
        auto* q = o.addComponent<QualitySetting>();
        q->lowOn = Handle<GameObject>(bars[0]);
        q->mediumOn = Handle<GameObject>(bars[1]);
        q->highOn = Handle<GameObject>(bars[2]);
        // Switching the object on is what starts the component, so the three handles have to be in
        // place by now.
        o.setActive(true);
        engine.tick(0.02f);
        return *q;
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const GameObject* b : bars) out.push_back(b->activeSelf());
        return out;
    }

    PreferenceStore store;
    Engine engine;
    std::vector<GameObject*> bars;
};

TEST(QualitySetting, HeadlessNothingIsStoredAndHighIsShown) {
    QualityStage s;
    QualitySetting& q = s.make();
    EXPECT_FALSE(s.store.hasKey(keys::quality)) << "no renderer found a level to store";
    EXPECT_EQ(q.current(), "high");
    EXPECT_EQ(s.shown(), (std::vector<bool>{false, false, true}));
}

TEST(QualitySetting, AChoiceIsStoredAndShownAndABadOneChangesNothing) {
    QualityStage s;
    QualitySetting& q = s.make();
    q.SetQuality("medium");
    EXPECT_EQ(s.store.getString(keys::quality), "medium");
    EXPECT_EQ(s.shown(), (std::vector<bool>{false, true, false}));
    // Opened after the valid choice, so only the line for the refused one is counted.
    LogCapture log;
    q.SetQuality("ultra");
    EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
    EXPECT_EQ(s.store.getString(keys::quality), "medium");
    EXPECT_EQ(s.shown(), (std::vector<bool>{false, true, false}));
}

TEST(QualitySetting, ABadStoredValueIsReportedAndKept) {
    QualityStage s;
    // Stored before make(), because the component reads the key while it starts. The capture is
    // opened before make() for the same reason.
    s.store.setString(keys::quality, "ultra");
    LogCapture log;
    QualitySetting& q = s.make();
    EXPECT_EQ(log.count(LogLevel::Warn), 1) << log.all();
    // An unknown value is treated as high for showing, but the stored text is left as it was until
    // SetQuality gets a valid name.
    EXPECT_EQ(q.current(), "high");
    EXPECT_EQ(s.store.getString(keys::quality), "ultra") << "only the player's choice replaces it";
    q.SetQuality("low");
    EXPECT_EQ(s.store.getString(keys::quality), "low");
    EXPECT_EQ(s.shown(), (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace moto
