// Casts a ray from the interface camera through every touch and hands the touch to the MyTouch hit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class Camera;

class MyTouchManage final : public Component {
public:
    Handle<Camera> uiCamera;

    void onStarted() override;
    void onFrameStep() override;
};

}  // namespace moto
