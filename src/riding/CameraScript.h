// A free viewing camera moved and turned by four on-screen buttons.
#pragma once

#include "platform/core/Component.h"

namespace moto {

// Holds a single movement command: the button-down handlers set m_move, the physics step acts on
// it, and it lasts until BtnStop(). A second press replaces the first, so moving and turning do
// not combine.
class CameraScript final : public Component {
public:
    enum class Move { None = 0, Forward = 1, Backward = 2, Left = 3, Right = 4 };

    float speed = 2.0f;
    float angularSpeed = 100.0f;
    float m_totalXAngleDeg = 0.0f;
    float m_totalYAngleDeg = 0.0f;
    Move m_move = Move::None;

    void OnBtnForwDown() { m_move = Move::Forward; }
    void OnBtnBackDown() { m_move = Move::Backward; }
    void OnBtnRightDown() { m_move = Move::Right; }
    void OnBtnLeftDown() { m_move = Move::Left; }
    void BtnStop() { m_move = Move::None; }

    void onStarted() override;
    void onPhysicsStep() override;
};

}  // namespace moto
