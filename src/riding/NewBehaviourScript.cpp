// One log line per element still waiting in a rebuild list, naming it and its canvas.
#include "riding/NewBehaviourScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"

namespace moto {
namespace {

void report(const std::vector<Handle<GameObject>>& queue) {
    for (const Handle<GameObject>& h : queue) {
        GameObject* o = h.get();
        if (!o || o->isDestroying()) continue;
        const Canvas* canvas = o->getComponentInParent<Canvas>();
        Log::info(o->name(), "引起", canvas ? canvas->gameObject().name() : std::string(), "网格重建");
    }
}

}  // namespace

void NewBehaviourScript::onFrameStep() {
    report(m_LayoutRebuildQueue);
    report(m_GraphicRebuildQueue);
}

}  // namespace moto
