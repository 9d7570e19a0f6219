// Checkpoint passage: saved pose, barrier, way and arrow; the checkpoint retires 0.2 s later.
#include "gameplay/CheckPoint.h"

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

namespace moto {

// Switches the track on when the bike passes a trigger and leaves the restart pose with
// GameManager. At the start the barrier is shown and the way hidden; onTriggerEnter() reverses
// that, turns the arrow and lets HideObject() switch the checkpoint off after a moment.
// restorePassed() reaches the same end state at once for a continued ride, and has to run after
// onStarted(), which would put the barrier back.
void CheckPoint::onStarted() {
    if (GameObject* block = BlockObject.get()) block->setActive(true);
    if (GameObject* way = WayObject.get()) way->setActive(false);
}

void CheckPoint::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    passed = true;
    if (IsSavePostion) {
        if (GameManager* game = GameManager::_instance.get()) {
            // The checkpoint's own pose, not the bike's: each save point is placed where the bike restarts.
            game->TempPlayerPosition = transform().position();
            // Stored as Euler angles; GameManager::UpdatePlayerPosition() turns them into a
            // rotation when the bike is put back.
            game->TempPlayerRotation = transform().eulerAngles();
            if (IsShowSavePostionPopUp) game->ShowSavePositionPopUpFtn();
        }
    }
    if (GameObject* block = BlockObject.get()) block->setActive(false);
    if (GameObject* way = WayObject.get()) way->setActive(true);
    if (GameObject* arrow = ArrowPathOject.get()) {
        glm::vec3 e = arrow->transform().localEulerAngles();
        e.z += 180.0f;
        arrow->transform().setLocalEulerAngles(e);
    }
    startRoutine(HideObject(0.2f));
}

void CheckPoint::restorePassed() {
    passed = true;
    if (GameObject* block = BlockObject.get()) block->setActive(false);
    if (GameObject* way = WayObject.get()) way->setActive(true);
    if (GameObject* arrow = ArrowPathOject.get()) {
        glm::vec3 e = arrow->transform().localEulerAngles();
        // Added to the angle the arrow has now, so calling this twice would turn it back to where
        // it was.
        e.z += 180.0f;
        arrow->transform().setLocalEulerAngles(e);
    }
    gameObject().setActive(false);
}

Routine CheckPoint::HideObject(float T) {
    co_await waitSeconds(T);
    // The object is switched off, not destroyed, so `passed` can still be read from it afterwards.
    gameObject().setActive(false);
}

void CheckPoint::registerType(Registry& registry) {
    registry.add<CheckPoint>("CheckPoint")
        .field("IsSavePostion", &CheckPoint::IsSavePostion)
        .field("IsShowSavePostionPopUp", &CheckPoint::IsShowSavePostionPopUp)
        .field("ArrowPathOject", &CheckPoint::ArrowPathOject)
        .field("BlockObject", &CheckPoint::BlockObject)
        .field("WayObject", &CheckPoint::WayObject)
        .field("passed", &CheckPoint::passed);
}

}  // namespace moto
