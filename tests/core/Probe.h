// A component for engine tests: records its hooks in a shared journal and has one field of each kind.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

#include <string>
#include <vector>

namespace moto::test {

// Lets engine tests see what the engine did to a component: registerProbe makes the class known by
// name, scene files and named operations then change its fields, and its hooks leave lines in
// journal(). The journal is one vector for the whole test program, so lines stay until a test
// clears them.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public Component {
public:
    std::string label;
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    glm::vec3 offset{0.0f};
    Handle<GameObject> target;
    Handle<Probe> peer;
    std::vector<Handle<GameObject>> panels;
    std::vector<int> prices;
    // Belongs to the class, so it keeps its value when scenes and probes go.
    static int classWide;

    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onStarted() override { note("started"); }
    // Counted rather than noted, since a line per frame would upset exact comparisons of the
    // journal.
    void onFrameStep() override { ++frameSteps; }
    void onPhysicsStep() override { ++physicsSteps; }
    void onDestroyed() override { note("destroyed"); }

    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Say(const std::string& text) { journal().push_back(label + " says " + text); }

    int frameSteps = 0;
    int physicsSteps = 0;

private:
    // The label is read as the hook runs: a probe labelled "a" notes "a created".
    void note(const char* hook) { journal().push_back(label + " " + hook); }
};

inline int Probe::classWide = 0;

// Scene files and calls by name use the names given here; the step counters are left out.
inline void registerProbe() {
    Registry::global()
        .add<Probe>("Probe")
        .field("label", &Probe::label)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("offset", &Probe::offset)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("panels", &Probe::panels)
        .field("prices", &Probe::prices)
        .field("classWide", &Probe::classWide)
        .op("Bump", &Probe::Bump)
        .op("Add", &Probe::Add)
        .op("Say", &Probe::Say);
}

inline std::string fixtureDir() {
    return std::string(MOTO_TEST_DIR) + "/fixtures";
}

}  // namespace moto::test
