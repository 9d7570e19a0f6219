// A headless engine with input, the interface system and the event system, and builders for elements.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace moto::test {

/// Records the pointer events it gets as "down Name 3", "up Name 3", "click Name 3", "drag ...".
class PointerProbe : public Component, public PointerHandler {
public:
    std::vector<std::string>* journal = nullptr;
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onPointerClick(const PointerEvent& e) override { note("click", e); }

private:
    void note(const char* what, const PointerEvent& e) {
        if (journal)
            journal->push_back(std::string(what) + " " + gameObject().name() + " " +
                               std::to_string(e.pointerId));
    }
};

/// A tiny target for click and change bindings.
class Counter : public Component {
public:
    int total = 0;
    std::string last;
    void Bump() { ++total; }
    void Add(int n) { total += n; }
    void Say(const std::string& s) { last = s; }
};

class UiFixture : public testing::Test {
protected:
    UiFixture()
        : engine(std::string(MOTO_TEST_DIR) + "/fixtures"), input(engine), ui(engine), events(engine) {
        registerUiTypes(Registry::global());
        Registry::global()
            .add<Counter>("Counter")
            .field("total", &Counter::total)
            .field("last", &Counter::last)
            .op("Bump", &Counter::Bump)
            .op("Add", &Counter::Add)
            .op("Say", &Counter::Say);
        canvasObject = &engine.createObject("Canvas");
        canvas = canvasObject->addComponent<Canvas>();
    }

    /// A rectangle in reference pixels: centre (x, y) from the canvas centre, size (w, h).
    GameObject& element(const std::string& name, glm::vec2 centre, glm::vec2 size,
                        GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent ? parent : canvasObject);
        auto* rt = o.addComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->setAnchoredPosition(centre);
        o.addComponent<Image>();
        return o;
    }

    /// An element that records its pointer events into `journal`.
    GameObject& target(const std::string& name, glm::vec2 centre, glm::vec2 size,
                       GameObject* parent = nullptr) {
        GameObject& o = element(name, centre, size, parent);
        o.addComponent<PointerProbe>()->journal = &journal;
        return o;
    }

    /// Screen pixels of a point given in reference pixels from the canvas centre, at 1280x720.
    static glm::vec2 screen(glm::vec2 fromCentre) { return fromCentre + glm::vec2(640.0f, 360.0f); }

    void frame() { engine.tick(0.02f); }

    Engine engine;
    Input input;
    UiSystem ui;
    EventSystem events;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> journal;
};

}  // namespace moto::test
