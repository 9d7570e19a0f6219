// The engine rules the game relies on: clocks, physics steps, routines, delayed calls, hooks, handles.
#include "core/Probe.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneBuilder.h"

#include <gtest/gtest.h>

namespace moto::test {
namespace {

// Runs a real Engine against the fixture scenes and pins down the rules that game code leans on. A
// test builds objects or loads a scene, advances time through frames(), then checks what the
// components recorded. Two kinds of record are used: counters and lists held by a component or
// module, and the shared journal(), which hooks append to and which must be cleared before the
// part being checked. Destroys and loadScene() take effect at the end of a frame, so such tests
// tick once before looking, and they hold a Handle where the object may be gone by then.
class EngineTest : public testing::Test {
protected:
    // The journal outlives a single test, so it is emptied here; lines left by an earlier test
    // would break the exact comparisons below. The build list is read up front because later tests
    // load scenes by their short names.
    EngineTest() : engine(fixtureDir()) {
        registerProbe();
        journal().clear();
        EXPECT_TRUE(engine.scenes().readBuildList().ok);
    }

    // The default dt equals one physics step, so at time scale 1 a frame brings exactly one step.
    // Tests that count physics steps per frame depend on that.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }

    // The path must lead to an object that carries a Probe. Inactive objects can be reached this
    // way too.
    Probe& probeOn(const std::string& path) {
        GameObject* o = engine.findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->getComponent<Probe>();
    }

    Engine engine;
};

// Counts the engine's physics steps the way the physics world sees them.
struct StepCounter : EngineModule {
    int steps = 0;
    void physicsStep(Engine&, float) override { ++steps; }
};

// ---- clocks and physics steps ----

TEST_F(EngineTest, PhysicsStepsFollowTheTimeScale) {
    struct Case {
        float scale;
        int frames;
        int expectedSteps;
    };
    // A hundred frames of 0.02 s are 2 s of real time. At scale 0.5 that is 1 s of game time,
    // which holds 50 steps of 0.02 s; at scale 0 game time stands still and no step falls due.
    for (auto [scale, n, expected] : {Case{1.0f, 100, 100}, Case{0.5f, 100, 50}, Case{0.0f, 100, 0}}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        // A fresh counter for each case, taken off the engine again before it goes out of scope,
        // because the engine lives on into the next case.
        StepCounter counter;
        engine.addModule(counter);
        engine.time().setTimeScale(scale);
        frames(n, 0.02f);
        engine.removeModule(counter);
        EXPECT_EQ(counter.steps, expected);
    }
}

TEST_F(EngineTest, PhysicsStepCountDoesNotDependOnTheFrameRate) {
    StepCounter counter;
    engine.addModule(counter);
    // One second in 60 frames must still give 50 steps, so some frames pass without a step and the
    // time left over is carried to the next one.
    frames(60, 1.0f / 60.0f);
    EXPECT_EQ(counter.steps, 50);
    // Only the count starts over; the engine keeps its clock. The next second comes in 30 frames,
    // so some of them have to run more than one step to reach 50.
    counter.steps = 0;
    frames(30, 1.0f / 30.0f);
    EXPECT_EQ(counter.steps, 50);
    engine.removeModule(counter);
}

TEST_F(EngineTest, ALongStallIsCutToTheMaximumDelta) {
    // The frame's delta is clamped at both ends: 5 s becomes the maximum delta, so a stall can't
    // bring a flood of physics steps, and a negative delta becomes 0, so time never runs
    // backwards.
    engine.tick(5.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), engine.time().maximumDeltaTime());
    engine.tick(-1.0f);
    EXPECT_EQ(engine.time().unscaledDeltaTime(), 0.0f);
    LogCapture log;
    // A negative scale is refused with one error line and the scale stays at 1.
    engine.time().setTimeScale(-2.0f);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// ---- routines ----

struct Waiter : Component {
    // Marks in the order the routines pass their waits, so one list shows both whether and in what
    // order they resumed.
    std::vector<std::string> seen;
    Routine gameWait(float s) {
        co_await waitSeconds(s);
        seen.push_back("game");
    }
    Routine realWait(float s) {
        co_await waitRealSeconds(s);
        seen.push_back("real");
    }
    // Covers the three places a routine can be seen from outside: before its first wait, after a
    // plain frame wait, and after a nested routine has ended.
    Routine twoSteps() {
        seen.push_back("begin");
        co_await nextFrame();
        seen.push_back("one");
        // The outer routine is held until child() has run to its end, then goes on within the same
        // frame.
        co_await child();
        seen.push_back("after child");
    }
    Routine child() {
        // Even a wait of zero gives up the current frame, so "child" can't appear in the same
        // frame as "one".
        co_await waitSeconds(0.0f);
        seen.push_back("child");
    }
    Routine failing() {
        // The wait comes first so that the exception is thrown while the engine resumes the
        // routine during a frame, not inside the startRoutine() call.
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

TEST_F(EngineTest, PausedGameTimeHoldsGameWaitsButNotRealWaits) {
    Waiter& w = *engine.createObject("W").addComponent<Waiter>();
    w.startRoutine(w.gameWait(0.1f));
    w.startRoutine(w.realWait(0.1f));
    engine.time().setTimeScale(0.0f);
    // Ten frames are 0.2 s of real time, enough for the real wait of 0.1 s, while game time has
    // not moved at all.
    frames(10);
    EXPECT_EQ(w.seen, std::vector<std::string>{"real"});
    engine.time().setTimeScale(1.0f);
    // Five frames of 0.02 s make up the 0.1 s of game time the other routine still needs, since
    // none of it passed during the pause.
    frames(5);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"real", "game"}));
}

TEST_F(EngineTest, AWaitOfZeroResumesOnTheNextFrameAndNestedRoutinesRunInOrder) {
    Waiter& w = *engine.createObject("W").addComponent<Waiter>();
    w.startRoutine(w.twoSteps());
    EXPECT_EQ(w.seen, std::vector<std::string>{"begin"});  // runs at once up to the first wait
    frames(1);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"begin", "one"}));
    frames(1);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"begin", "one", "child", "after child"}));
    // Neither the outer routine nor the nested one may stay behind in the scheduler once it has
    // finished.
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

TEST_F(EngineTest, AGameWaitResumesOnTheFrameItsTimeIsReached) {
    Waiter& w = *engine.createObject("W").addComponent<Waiter>();
    w.startRoutine(w.gameWait(3.0f));
    // 149 frames are 2.98 s and the 150th reaches 3 s. Adding 0.02f that often gathers rounding
    // error, so this also checks that the error doesn't move the resume to a neighbouring frame.
    frames(149);
    EXPECT_TRUE(w.seen.empty());
    frames(1);
    EXPECT_EQ(w.seen, std::vector<std::string>{"game"});
}

TEST_F(EngineTest, StoppedRoutinesNeverResume) {
    struct Case {
        const char* how;
        // Gets the engine, the object and its component, so that one table can hold ways of
        // stopping that act on different levels.
        std::function<void(Engine&, GameObject&, Waiter&)> stop;
    };
    const std::vector<Case> cases = {
        {"stopped by name", [](Engine&, GameObject&, Waiter& w) { w.stopRoutine("wait"); }},
        {"object deactivated", [](Engine&, GameObject& o, Waiter&) { o.setActive(false); }},
        {"parent deactivated", [](Engine&, GameObject& o, Waiter&) { o.parent()->setActive(false); }},
        {"object destroyed", [](Engine& e, GameObject& o, Waiter&) { e.destroy(o); }},
        {"component destroyed", [](Engine& e, GameObject&, Waiter& w) { e.destroy(w); }},
        {"scene unloaded", [](Engine& e, GameObject&, Waiter&) { e.scenes().loadScene("first"); }},
    };
    // The cases run one after another on the same engine, so a routine left over from one would
    // show up in the count of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject& parent = engine.createObject("Parent");
        GameObject& o = engine.createObject("W", &parent);
        Waiter& w = *o.addComponent<Waiter>();
        // Some of the cases destroy the component, after which w may no longer be touched; the
        // handle tells whether it is still there.
        Handle<Waiter> handle(&w);
        // Two routines with the same wait but different names: stopping by name must end the first
        // only, while the other cases must end both.
        w.startRoutine("wait", w.gameWait(0.5f));
        w.startRoutine("other", w.gameWait(0.5f));
        frames(1);
        c.stop(engine, o, w);
        // Destroys and the scene load are carried out at the end of a frame, so their effect can
        // be judged only after this one.
        frames(1);
        if (Waiter* alive = handle.get()) {
            // Switching the object and its parent back on must not revive a routine that the
            // deactivation ended. Both are switched on because either may have been turned off by
            // the case.
            o.setActive(true);
            parent.setActive(true);
            // 40 frames are 0.8 s, well past the 0.5 s wait, so a routine that was merely paused
            // would have added its mark by now.
            frames(40);
            if (std::string(c.how) == "stopped by name") {
                EXPECT_EQ(alive->seen, std::vector<std::string>{"game"});  // only the other one
            } else {
                EXPECT_TRUE(alive->seen.empty());
            }
            // A surviving object is cleared away with its parent, and the extra frame lets the
            // destroy happen before the next case begins.
            engine.destroy(parent);
            frames(1);
        }
        // Checked for destroyed components as well: their routines must leave the scheduler, not
        // just stop producing marks.
        EXPECT_EQ(engine.scheduler().routineCount(), 0u);
    }
}

TEST_F(EngineTest, ARoutineThatThrowsIsEndedWithAnErrorLine) {
    LogCapture log;
    Waiter& w = *engine.createObject("W").addComponent<Waiter>();
    w.startRoutine("bad", w.failing());
    // The first frame resumes the routine, which throws; the second shows that the engine still
    // ticks afterwards. The exception must not leave tick(), or the test itself would fail with
    // it.
    frames(2);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}

// ---- delayed calls ----

struct Caller : Component {
    std::vector<std::string> order;
    // The call is requested before the mark is written. If a delay of zero ran the operation on
    // the spot, "later" would come first in the list.
    void Operation() {
        invoke("Later", 0.0f);
        order.push_back("operation done");
    }
    void Later() { order.push_back("later"); }
    void Tick() { order.push_back("tick"); }
};

TEST_F(EngineTest, ADelayedCallOfZeroRunsAfterTheCurrentOperationHasReturned) {
    // invoke() takes a name, so both the type and the operation have to be in the registry before
    // the call; the C++ method alone is not enough.
    Registry::global().add<Caller>("Caller").op("Operation", &Caller::Operation).op("Later", &Caller::Later);
    Caller& c = *engine.createObject("C").addComponent<Caller>();
    // Called directly, outside a frame, so the list shows what happened before any tick: the
    // delayed call is still pending.
    c.Operation();
    EXPECT_EQ(c.order, std::vector<std::string>{"operation done"});
    frames(1);
    EXPECT_EQ(c.order, (std::vector<std::string>{"operation done", "later"}));
}

TEST_F(EngineTest, RepeatingCallsRunEveryPeriodUntilCancelledOrDestroyed) {
    Registry::global().add<Caller>("Caller").op("Tick", &Caller::Tick);
    GameObject& o = engine.createObject("C");
    Caller& c = *o.addComponent<Caller>();
    // The first number is the delay before the first call, the second the time between calls.
    c.invokeRepeating("Tick", 0.1f, 0.2f);
    frames(50);  // 1 s: at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(c.order.size(), 5u);
    c.cancelInvoke("Tick");
    // Another second after the cancel would have brought five more calls.
    frames(50);
    EXPECT_EQ(c.order.size(), 5u);
    // The first call would be due on the coming frame, so there is certainly one pending when the
    // object is destroyed.
    c.invokeRepeating("Tick", 0.0f, 0.2f);
    EXPECT_TRUE(c.isInvoking("Tick"));
    // From the end of the next frame c refers to a component that is gone, which is why its list
    // isn't read again.
    engine.destroy(o);
    frames(20);  // nothing runs on a destroyed component (no crash under the sanitizers)
}

TEST_F(EngineTest, InvokingAnUnknownOperationIsAnErrorLine) {
    Registry::global().add<Caller>("Caller");
    Caller& c = *engine.createObject("C").addComponent<Caller>();
    LogCapture log;
    c.invoke("Missing", 0.0f);
    // The name is looked up when invoke() is called, not when the call falls due: the refusal and
    // the error line are there without a frame having run.
    EXPECT_FALSE(c.isInvoking("Missing"));
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

// ---- hooks, activation, scenes ----

TEST_F(EngineTest, CreatedAndStartedHooksRunInFileOrderAndInactiveObjectsWait) {
    // loadNow() builds the scene at once, unlike loadScene(). The created hooks of the whole scene
    // come before its first enabled hook, so an enabled hook can count on its neighbours having
    // been created. C is inactive and leaves no line yet.
    ASSERT_TRUE(engine.scenes().loadNow("first").ok);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a created", "b created", "service created", "a enabled",
                                                   "b enabled", "service enabled"}));
    journal().clear();
    // The started hooks wait for the first frame after the load.
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a started", "b started", "service started"}));
    journal().clear();
    // Activation goes object by object from parent to child: C is both created and enabled before
    // its child gets its first hook. That differs from a scene load, where the created hooks come
    // first as a group.
    engine.findByPath("C")->setActive(true);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"c created", "c enabled", "child created", "child enabled"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"c started", "child started"}));
}

TEST_F(EngineTest, ADisabledComponentGetsNoStartOrStepsUntilEnabled) {
    GameObject& o = engine.createObject("O");
    Probe& p = *o.addComponent<Probe>();
    p.setEnabled(false);
    frames(3);
    EXPECT_EQ(p.frameSteps, 0);
    p.setEnabled(true);
    // Two frames give two steps of either kind. The three frames spent disabled are not made up
    // for later.
    frames(2);
    EXPECT_EQ(p.frameSteps, 2);
    EXPECT_EQ(p.physicsSteps, 2);
}

// Enables a component from its started hook.
struct Waker : Component {
    Handle<Probe> wakes;
    // Reads through a handle, so a target that was destroyed in the meantime is skipped.
    void onStarted() override {
        if (Probe* p = wakes.get()) p->setEnabled(true);
    }
};

TEST_F(EngineTest, AComponentLeftWaitingStartsAsSoonAsItCanHoweverLongItWaited) {
    // Hidden after it was created, and shown again frames later.
    GameObject& hidden = engine.createObject("Hidden");
    Probe& shown = *hidden.addComponent<Probe>();
    // Hidden before its first frame, the Probe has been created but never started, which is the
    // state that must not be forgotten.
    hidden.setActive(false);
    frames(3);
    hidden.setActive(true);
    // One frame has to be enough to both start the component and give it its first step.
    frames(1);
    EXPECT_EQ(shown.frameSteps, 1);
    // Enabled by another's started hook, in the very pass that left it waiting.
    Probe& late = *engine.createObject("Late").addComponent<Probe>();
    late.setEnabled(false);
    // Waker is created after Late, so the pass over waiting components has already gone by the
    // disabled Probe when this hook enables it.
    engine.createObject("Waker").addComponent<Waker>()->wakes = Handle<Probe>(&late);
    frames(2);
    // Two frames bring at least one step. The exact number is left open, since it depends on which
    // of the two frames starts it.
    EXPECT_GE(late.frameSteps, 1);
}

// ---- the app's life cycle ----

struct AppListener : Component {
    std::string label;
    // Writes the label before the event name, so a journal line tells which listener heard the
    // event.
    void onAppEvent(AppEvent event) override {
        journal().push_back(label + " " + std::string(appEventName(event)));
    }
};

struct AppModule : EngineModule {
    // The fixed word "module" sets these lines apart from the components' and makes the order
    // between them visible.
    void appEvent(Engine&, AppEvent event) override {
        journal().push_back("module " + std::string(appEventName(event)));
    }
};

TEST_F(EngineTest, AppEventsReachActiveComponentsAtOnceThenTheModules) {
    AppModule module;
    engine.addModule(module);
    GameObject& shown = engine.createObject("Shown");
    shown.addComponent<AppListener>()->label = "active";
    // Not started yet: a ride sent away before its first frame must hear it too.
    GameObject& hidden = engine.createObject("Hidden");
    hidden.addComponent<AppListener>()->label = "inactive";
    hidden.setActive(false);
    GameObject& off = engine.createObject("Off");
    auto* disabled = off.addComponent<AppListener>();
    disabled->label = "disabled";
    disabled->setEnabled(false);
    // Setting up the objects may write to the journal, and only the event's own lines should be
    // compared.
    journal().clear();

    // No frame runs between this call and the check, so the event must be delivered inside the
    // call. Components on inactive objects and disabled components are passed over, and the
    // modules come after the components.
    engine.appEvent(AppEvent::WillEnterBackground);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"active will enter background", "module will enter background"}));
    engine.removeModule(module);
}

// A type whose steps come from its base, and one that keeps the default ones beside it.
struct CountingSteps : Component {
    int frameSteps = 0;
    int physicsSteps = 0;
    // Only this base overrides the step hooks. The types derived from it add nothing, so their
    // counters move only if the engine recognises inherited overrides.
    void onFrameStep() override { ++frameSteps; }
    void onPhysicsStep() override { ++physicsSteps; }
};
struct InheritedSteps : CountingSteps {};
struct NoSteps : Component {};

TEST_F(EngineTest, ATypeWhoseStepsComeFromItsBaseStepsAndOneWithoutStepsChangesNothing) {
    Registry::global().add<CountingSteps>("EngineTestCountingSteps");
    // Naming the base ties the derived entry to CountingSteps in the registry, though the type
    // itself declares no hooks.
    Registry::global().add<InheritedSteps>("EngineTestInheritedSteps").base<CountingSteps>();
    Registry::global().add<NoSteps>("EngineTestNoSteps");
    GameObject& o = engine.createObject("O");
    auto* registered = o.addComponent<InheritedSteps>();
    // Placed between components that do step, so that a type without steps would be noticed if it
    // disturbed its neighbours on the same object.
    o.addComponent<NoSteps>();
    // Not registered: found out at its first step.
    struct Unregistered : CountingSteps {};
    auto* unregistered = o.addComponent<Unregistered>();
    Probe& after = *o.addComponent<Probe>();
    frames(3);
    for (const CountingSteps* c :
         {static_cast<CountingSteps*>(registered), static_cast<CountingSteps*>(unregistered)}) {
        EXPECT_EQ(c->frameSteps, 3);
        EXPECT_EQ(c->physicsSteps, 3);
    }
    // The last component on the object must get the same three steps as those before it.
    EXPECT_EQ(after.frameSteps, 3);
    EXPECT_EQ(after.physicsSteps, 3);
}

TEST_F(EngineTest, SceneFieldsAndReferencesAreSet) {
    ASSERT_TRUE(engine.scenes().loadNow("first").ok);
    Probe& a = probeOn("A");
    Probe& b = probeOn("B");
    // C is inactive in this scene, yet a reference to its child is filled in and the path finds
    // it.
    EXPECT_EQ(a.target.get(), engine.findByPath("C/Child"));
    EXPECT_EQ(a.peer.get(), &b);
    ASSERT_EQ(b.panels.size(), 3u);
    // A list of references is resolved element by element, in the order of the file.
    EXPECT_EQ(b.panels[2].get(), engine.findByPath("C/Child"));
    EXPECT_EQ(b.prices, (std::vector<int>{0, 1000, 2500}));
    EXPECT_EQ(engine.findByPath("C")->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(engine.scenes().activeSceneName(), "first");
}

TEST_F(EngineTest, HandlesReadAsNoneOnceDestroyedAndKeptObjectsSurviveLoads) {
    ASSERT_TRUE(engine.scenes().loadNow("first").ok);
    // Taken before the load, so the handles point at this scene's objects and can show which of
    // them live through it.
    Handle<Probe> a(&probeOn("A"));
    Handle<GameObject> service(engine.findByPath("Service"));
    // A class-wide value belongs to no scene, so loads must leave it as it is.
    Probe::classWide = 7;
    engine.scenes().loadScene("second");
    EXPECT_TRUE(a);  // the load happens at the end of the frame
    frames(1);
    EXPECT_FALSE(a);
    ASSERT_TRUE(service);
    // An object of the new scene can refer to one that was kept from the old scene.
    EXPECT_EQ(probeOn("D").target.get(), service.get());
    EXPECT_EQ(Probe::classWide, 7);
    EXPECT_EQ(engine.scenes().activeSceneName(), "second");

    engine.scenes().reloadActiveScene();
    // The reload is also put off to the end of the frame, so this is still the old D. Afterwards
    // its handle is empty although the path finds an object again, which proves that D was built
    // anew.
    Handle<Probe> d(&probeOn("D"));
    frames(1);
    EXPECT_FALSE(d);
    EXPECT_TRUE(engine.findByPath("D"));
    EXPECT_TRUE(service);
    EXPECT_EQ(Probe::classWide, 7);
    // Static, so it would otherwise carry over into later tests.
    Probe::classWide = 0;
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameOrTheDelay) {
    GameObject& o = engine.createObject("O");
    Handle<GameObject> h(&o);
    engine.destroy(o, 0.1f);
    // Four frames are 0.08 s, short of the 0.1 s delay; the fifth reaches it.
    frames(4);
    EXPECT_TRUE(h);
    frames(1);
    EXPECT_FALSE(h);
    GameObject& p = engine.createObject("P");
    Handle<Probe> probe(p.addComponent<Probe>());
    // Without a delay the object lives until the end of the frame, so pointers held during the
    // frame stay usable, but a search by name already skips it.
    engine.destroy(p);
    EXPECT_TRUE(probe);
    EXPECT_EQ(engine.find("P"), nullptr);
    frames(1);
    EXPECT_FALSE(probe);
}

TEST_F(EngineTest, TemplatesAreCopiedWithTheirOwnReferences) {
    ASSERT_TRUE(engine.scenes().loadNow("first").ok);
    ASSERT_TRUE(engine.scenes().loadNow("second").ok);
    Probe& chest = probeOn("Chest");
    EXPECT_EQ(chest.target.get(), engine.findByPath("Chest/Lid"));
    // Chest and its lid point at each other, so references are checked both down and up the tree.
    EXPECT_EQ(probeOn("Chest/Lid").target.get(), engine.findByPath("Chest"));
    EXPECT_EQ(engine.findByPath("Chest")->transform().position(), glm::vec3(0, 1, 0));

    GameObject* copy = engine.instantiate("Prefab/Chest");
    ASSERT_NE(copy, nullptr);
    // The scene already holds a Chest with a Lid. A reference looked up by path across the scene
    // could hit that one; it has to lead to the Lid inside the copy.
    EXPECT_EQ(copy->getComponent<Probe>()->target.get(), copy->find("Lid"));

    // The same rule for a copy of a live object rather than of a template: references within the
    // tree are turned to the new tree, and plain fields such as the label come along.
    GameObject* clone = engine.instantiate(*engine.findByPath("Chest"));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getComponent<Probe>()->target.get(), clone->find("Lid"));
    EXPECT_EQ(clone->find("Lid")->getComponent<Probe>()->label, "lid");
}

/// `depth` objects named P, each the only child of the one before, the last holding `innermost`.
std::string nestedObjects(int depth, const std::string& innermost = "") {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "P", "children": [)";
    text += innermost;
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(EngineTest, ABrokenSceneIsRefusedWithFileObjectAndFieldAndTheOldSceneStays) {
    struct Case {
        std::string text;
        // Pieces that must all occur in the error; the wording around them is left free.
        std::vector<std::string> mentions;
    };
    // Two limits are at work. 65 nested objects are about 130 levels of JSON, under the limit of
    // 200, so they reach the limit of 64 objects; 12000 fail the first check. In the last case 63
    // objects and the box make 64, so the level too many lies inside the template, and the error
    // names the template's file.
    const std::vector<Case> cases = {
        {"{\"objects\": [", {"not valid JSON"}},
        {R"({"objects": [{"name": "P", "components": [{"Nope": {}}]}]})",
         {"P", "unknown component type \"Nope\""}},
        {R"({"objects": [{"name": "P", "children": [{"name": "Q", "components": [{"Probe": {"colour": 1}}]}]}]})",
         {"P/Q", "Probe has no field \"colour\""}},
        {R"({"objects": [{"name": "P", "components": [{"Probe": {"count": "many"}}]}]})",
         {"P", "Probe.count", "expected an integer"}},
        // A number an int cannot hold, or one with a fraction, is refused, not cast.
        {R"({"objects": [{"name": "P", "components": [{"Probe": {"count": -3.5e21}}]}]})",
         {"P", "Probe.count", "expected an integer"}},
        {R"({"objects": [{"name": "P", "components": [{"Probe": {"count": 2.5}}]}]})",
         {"P", "Probe.count", "expected an integer"}},
        {R"({"objects": [{"name": "P", "components": [{"Probe": {"target": "Nowhere/Else"}}]}]})",
         {"P", "Probe.target", "no object at path \"Nowhere/Else\""}},
        {R"({"objects": [{"name": "P", "template": "Prefab/Missing"}]})",
         {"Prefab/Missing", "cannot be read"}},
        {R"({"objects": [{"name": "P", "colour": "red"}]})", {"P", "unknown key \"colour\""}},
        // Nesting that would run the builder's walks out of stack is refused with where it starts;
        // a template counts from where it is used.
        {nestedObjects(12000), {"line 1", "nest deeper than 200 levels"}},
        {R"({"objects": [{"name": "P", "components": [{"Probe": {"label": )" + std::string(12000, '[') +
             std::string(12000, ']') + "}}]}]}",
         {"line 1", "nest deeper than 200 levels"}},
        {"// a comment [[[[\n" + nestedObjects(65), {"P/P/P/P", "objects nest deeper than 64 levels"}},
        {nestedObjects(63, R"({"name": "Box", "template": "Prefab/Chest"})"),
         {"Chest.json: Chest", "objects nest deeper than 64 levels"}},
    };
    ASSERT_TRUE(engine.scenes().loadNow("first").ok);
    // The number of live objects before the attempts. A builder that fails halfway must take back
    // what it had already made, or the count would grow.
    const std::size_t before = Object::liveCount();
    for (const Case& c : cases) {
        // The nested texts run to many thousands of characters, so the trace shows only the
        // beginning.
        SCOPED_TRACE(c.text.substr(0, 200));
        journal().clear();
        SceneBuilder builder(engine);
        std::string error;
        // The text is handed in directly; the path serves to name the source in the error.
        EXPECT_FALSE(builder.buildText(c.text, "scenes/test.json", error));
        EXPECT_NE(error.find("scenes/test.json"), std::string::npos) << error;
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
        // No hook of a refused scene may have run, not even for objects that came before the
        // faulty one.
        EXPECT_TRUE(journal().empty());
        EXPECT_EQ(Object::liveCount(), before);
    }
    // The same through a scene file: the error leads from the file to the object's path and the
    // field, and the active scene stays in place.
    SceneLoadResult r = engine.scenes().loadNow("broken");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("broken.json: X/Y: Probe.count"), std::string::npos) << r.error;
    EXPECT_EQ(engine.scenes().activeSceneName(), "first");
    EXPECT_TRUE(engine.findByPath("A"));
}

/// Notes each field as a scene file sets it, to show the order fields are applied in.
class FieldOrder final : public Component {};

TEST_F(EngineTest, FieldsApplyInTheOrderTheFileGivesThem) {
    // Makes a setter that ignores its value and writes down the field's name, since only the order
    // of the calls matters.
    auto noting = [](const char* name) {
        return std::function<void(FieldOrder&, const int&)>(
            [name](FieldOrder&, const int&) { journal().push_back(name); });
    };
    const auto zero = std::function<int(FieldOrder&)>([](FieldOrder&) { return 0; });
    Registry::global()
        .add<FieldOrder>("FieldOrder")
        .computed<int>("zeta", zero, noting("zeta"))
        .computed<int>("alpha", zero, noting("alpha"));
    journal().clear();
    SceneBuilder builder(engine);
    std::string error;
    auto roots = builder.buildText(
        R"({"objects": [{"name": "O", "components": [{"FieldOrder": {"zeta": 1, "alpha": 2}}]}]})",
        "scenes/order.json", error);
    ASSERT_TRUE(roots) << error;
    // A preset given first and refined after it must not be applied last because it sorts later.
    EXPECT_EQ(journal(), (std::vector<std::string>{"zeta", "alpha"}));
    // The roots were built outside a scene load, so the test has to dispose of them itself.
    SceneBuilder::discard(engine, *roots);
}

/// A component with a field that can only be read, like a particle count.
class ReadOnlyField final : public Component {
public:
    int reads = 0;
};

TEST_F(EngineTest, ACopyLeavesReadOnlyFieldsAloneWithoutWarnings) {
    // Registered with a getter and no setter, which is what makes the field read-only. A copy that
    // tried to write it would have nothing to call.
    Registry::global().add<ReadOnlyField>("ReadOnlyField").computed<int>("reads", [](ReadOnlyField& r) {
        return ++r.reads;
    });
    GameObject& original = engine.createObject("Original");
    original.addComponent<ReadOnlyField>();
    LogCapture log;
    GameObject* copy = engine.instantiate(original);
    ASSERT_NE(copy, nullptr);
    // Skipping the field must not mean skipping the component.
    EXPECT_NE(copy->getComponent<ReadOnlyField>(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Warn), 0) << log.all();
}

TEST_F(EngineTest, MessagesAndOperationsByName) {
    Probe& p = *engine.createObject("AndroidObj").addComponent<Probe>();
    p.label = "bridge";
    EXPECT_TRUE(engine.sendMessage("AndroidObj", "Say", "hello"));
    EXPECT_EQ(journal().back(), "bridge says hello");
    // The text "5" is converted to the integer the operation takes, and count goes from 0 to 5.
    EXPECT_TRUE(engine.callOperation(p.gameObject(), "Add", Value("5")));
    EXPECT_EQ(p.count, 5);

    struct Case {
        const char* object;
        const char* operation;
        const char* text;
    };
    // Three ways to fail: no such object, no such operation, and text that is no integer. They all
    // return false with one error line and leave count at 5.
    for (auto [object, operation, text] : {Case{"Nobody", "Say", "x"}, Case{"AndroidObj", "Missing", "x"},
                                           Case{"AndroidObj", "Add", "five"}}) {
        SCOPED_TRACE(testing::Message() << object << "." << operation << "(" << text << ")");
        LogCapture log;
        EXPECT_FALSE(engine.sendMessage(object, operation, text));
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_EQ(p.count, 5);
    }
    // An operation on the object itself can be called by name too, and it takes effect without
    // waiting for a frame.
    EXPECT_TRUE(engine.callOperation(p.gameObject(), "SetActive", Value(false)));
    EXPECT_FALSE(p.gameObject().activeSelf());
}

TEST_F(EngineTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void onFrameStep() override { throw std::out_of_range("index 9"); }
    };
    // Created before the Probe, so the exception comes first in the frame and the Probe's steps
    // show that the rest of the frame still ran.
    engine.createObject("T").addComponent<Thrower>();
    Probe& p = *engine.createObject("P").addComponent<Probe>();
    LogCapture log;
    // The second frame shows that the thrower doesn't stop later frames either.
    frames(2);
    EXPECT_EQ(p.frameSteps, 2);
    EXPECT_TRUE(log.contains("index 9"));
}

}  // namespace
}  // namespace moto::test
