// Moves along or turns about its own axes each physics step; pitch stays, roll is dropped.
#include "riding/CameraScript.h"

#include "platform/core/Engine.h"

namespace moto {

// Turns the command in m_move into motion. onStarted() copies the starting pitch and yaw into the
// two totals; each physics step then either moves by speed or changes the yaw total and rewrites
// the whole rotation from the totals.
void CameraScript::onStarted() {
    const glm::vec3 e = transform().eulerAngles();
    m_totalXAngleDeg = e.x;
    m_totalYAngleDeg = e.y;
    transform().setEulerAngles({m_totalXAngleDeg, m_totalYAngleDeg, 0.0f});
}

void CameraScript::onPhysicsStep() {
    const float dt = time().deltaTime();
    switch (m_move) {
        case Move::Forward:
            transform().translate(transform().forward() * speed * dt);
            break;
        case Move::Backward:
            transform().translate(-transform().forward() * speed * dt);
            break;
        case Move::Left:
            // The total is not wrapped at 360. At 100 degrees per second, a 0.02 s step takes off
            // 2 degrees.
            m_totalYAngleDeg -= angularSpeed * dt;
            transform().setEulerAngles({m_totalXAngleDeg, m_totalYAngleDeg, 0.0f});
            break;
        case Move::Right:
            m_totalYAngleDeg += angularSpeed * dt;
            transform().setEulerAngles({m_totalXAngleDeg, m_totalYAngleDeg, 0.0f});
            break;
        case Move::None:
            break;
    }
}

}  // namespace moto
