// Copying the notice template onto the canvas, fitting its frame, and its tween sequence.
#include "ads/Tip.h"

#include "platform/anim/Tween.h"
#include "platform/anim/TweenSequence.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace moto {
namespace {

// Builds a short-lived notice from a template and animates it. Show finds the canvas, copies the
// template under it, resets the copy's placement and hands the text to Init. Init sizes the frame
// and plays one sequence on the notice's own object: pop, hold, then rise and shrink together. The
// end of the sequence destroys that object, so a pointer returned by Show must not be used after
// that.
constexpr float kPopSeconds = 0.2f;
constexpr float kHoldSeconds = 1.0f;
constexpr float kLeaveSeconds = 0.5f;
constexpr float kRise = 200.0f;

}  // namespace

Tip* Tip::Show(const std::string& content) {
    Engine* engine = Engine::currentOrNull();
    GameObject* canvas = engine ? engine->find("Canvas") : nullptr;
    if (!canvas) {
        Log::error("Tip::Show: no object named Canvas to show the notice on");
        return nullptr;
    }
    GameObject* copy = engine->instantiate(templatePath, canvas);
    Tip* tip = copy ? copy->getComponent<Tip>() : nullptr;
    if (!tip) {
        // A copy without the component has nothing to animate or remove it, so it is destroyed
        // here instead of staying on the canvas.
        if (copy) {
            Log::error("Tip::Show: ", templatePath, " has no Tip on its root");
            engine->destroy(*copy);
        }
        return nullptr;
    }
    if (RectTransform* rect = copy->getComponent<RectTransform>()) {
        // Anchors at 0 and 1 with no extra size stretch the root over the whole canvas.
        rect->anchorMin = glm::vec2(0.0f);
        rect->anchorMax = glm::vec2(1.0f);
        rect->sizeDelta = glm::vec2(0.0f);
        rect->setAnchoredPosition(glm::vec2(0.0f));
    }
    copy->transform().setLocalPosition(glm::vec3(0.0f));
    copy->transform().setLocalScale(glm::vec3(1.0f));
    tip->Init(content);
    return tip;
}

void Tip::Init(const std::string& content) {
    GameObject& self = gameObject();
    GameObject* frame = self.find("Content");
    GameObject* labelObject = self.find("Content/Text");
    Text* label = labelObject ? labelObject->getComponent<Text>() : nullptr;
    if (label) {
        label->text = content;
    } else {
        Log::error("Tip on ", self.path(), " has no label at Content/Text");
    }
    float top = self.transform().position().y;
    if (frame) {
        if (RectTransform* rect = frame->getComponent<RectTransform>(); rect && label) {
            // The label must already hold the new text, because its preferred size is measured
            // here: a text of 200 by 30 gives a sizeDelta of 250 by 40.
            rect->sizeDelta = glm::vec2(label->preferredWidth() + 50.0f, label->preferredHeight() + 10.0f);
        }
        top = frame->transform().position().y;
    }
    // The height is read before this line, since a zero scale on the root would collapse the
    // frame's world position onto it.
    self.transform().setLocalScale(glm::vec3(0.0f));
    TweenSequence sequence;
    sequence.append(Tween::scale(self, 1.0f, kPopSeconds).setEase(Ease::OutBack))
        .appendInterval(kHoldSeconds)
        .append(Tween::moveY(self, top + kRise, kLeaveSeconds))
        .join(Tween::scale(self, 0.0f, kLeaveSeconds))
        .onComplete([notice = Handle<GameObject>(&self)] {
            // The handle yields null if the notice was destroyed by other means first, so it is
            // not destroyed twice.
            if (GameObject* gone = notice.get()) Engine::current().destroy(*gone);
        });
    Tweener::play(self, std::move(sequence));
}

void Tip::registerType(Registry& registry) {
    registry.add<Tip>("Tip")
        .op("Init", &Tip::Init)
        .op(
            "Show", [](Tip&, const Value& v) { Show(v.asString()); }, Value::Kind::String);
}

}  // namespace moto
