// A headless engine with the animation system, the fixture scenes and a probe that events and the IK pass
// reach.
#pragma once

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace moto::test {

/// The target of the fixture clips' events; it writes what reached it, in order, into `journal`.
class AnimProbe : public Component {
public:
    int bumps = 0;
    int total = 0;
    std::vector<std::string> journal;
    /// Whether the object's animator was enabled at each IK pass.
    std::vector<bool> ikSawEnabled;

    void Bump() {
        ++bumps;
        journal.push_back("bump");
    }
    void Add(int n) {
        total += n;
        journal.push_back("add " + std::to_string(n));
    }
    void Say(const std::string& text) { journal.push_back("say " + text); }
    void ShowObj(GameObject& object) {
        object.setActive(true);
        journal.push_back("show " + object.name());
    }
    void onIKPass(int layer) override {
        journal.push_back("ik " + std::to_string(layer));
        const Animator* a = gameObject().getComponent<Animator>();
        ikSawEnabled.push_back(a && a->enabled());
    }
};

class AnimFixture : public testing::Test {
protected:
    AnimFixture() : engine(std::string(MOTO_TEST_DIR) + "/fixtures"), animation(engine) {
        registerUiTypes(Registry::global());
        registerAnimTypes(Registry::global());
        Registry::global()
            .add<AnimProbe>("AnimProbe")
            .op("Bump", &AnimProbe::Bump)
            .op("Add", &AnimProbe::Add)
            .op("Say", &AnimProbe::Say)
            .op(
                "ShowObj",
                [](AnimProbe& p, const Value& v) {
                    if (auto* o = dynamic_cast<GameObject*>(v.asObject())) p.ShowObj(*o);
                },
                Value::Kind::Object);
        ControllerLibrary::clear();
        // Frames longer than the usual cap, to jump over key and event times.
        engine.time().setMaximumDeltaTime(2.0f);
    }
    ~AnimFixture() override { engine.shutdown(); }

    /// Loads a fixture scene; false (and a failure) when it does not load.
    bool load(const std::string& scene) {
        const SceneLoadResult r =
            engine.scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/scenes/" + scene + ".json");
        EXPECT_TRUE(r.ok) << r.error;
        return r.ok;
    }

    /// Frames of `dt` until `seconds` of real time have passed.
    void run(float seconds, float dt = 0.125f) {
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) engine.tick(dt);
    }

    GameObject& object(const std::string& path) {
        GameObject* o = engine.findByPath(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : engine.createObject("missing " + path);
    }
    Animator& animator(const std::string& path = "Panel") { return *object(path).getComponent<Animator>(); }
    AnimProbe& probe(const std::string& path = "Panel") { return *object(path).getComponent<AnimProbe>(); }

    Engine engine;
    AnimationSystem animation;
};

}  // namespace moto::test
