// A development aid: logs which interface elements wait for a layout or a mesh rebuild.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace moto {

class GameObject;

/// Our interface lays out and draws every frame without rebuild queues, so both lists start
/// empty; a scene or a tool may fill them with the elements to watch.
class NewBehaviourScript final : public Component {
public:
    std::vector<Handle<GameObject>> m_LayoutRebuildQueue;
    std::vector<Handle<GameObject>> m_GraphicRebuildQueue;

    void onFrameStep() override;
};

}  // namespace moto
