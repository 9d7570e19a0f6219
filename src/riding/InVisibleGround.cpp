// The gameplay controller's fall latch keeps several bike colliders, and the box and the height below
// it, from starting several falls.
#include "riding/InVisibleGround.h"

#include "gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace moto {

// Sorts what enters the volume by tag. A "Player" collider runs ResetPlayer() and sets the shared
// flag GameManager::isTrigger, and while that is set further bike colliders are ignored. A
// "football" is handed to the engine for delayed destruction, whatever the flag says.
void InVisibleGround::onTriggerEnter(Collider& other) {
    GameObject& object = other.gameObject();
    if (object.compareTag("Player") && !GameManager::isTrigger) {
        ResetPlayer();
        GameManager::isTrigger = true;
    }
    if (object.compareTag("football")) engine().destroy(object, 1.0f);
}

void InVisibleGround::onFrameStep() {
    GameManager* game = GameManager::_instance.get();
    GameObject* bike = game ? game->PlayerTransform.get() : nullptr;
    const BoxCollider* box = gameObject().getComponent<BoxCollider>();
    if (!bike || !box) {
        bikeBelow_ = false;
        return;
    }
    // Hidden while a replay plays, it comes back where it was: below, it has already fallen.
    if (!bike->activeInHierarchy()) return;
    const float top =
        transform().transformPoint(box->center() + glm::vec3(0.0f, box->size().y * 0.5f, 0.0f)).y;
    const bool below = bike->transform().position().y < top;
    // Crossing the top starts a fall as entering the box does; one already handled is left alone.
    if (below && !bikeBelow_ && !GameManager::isTrigger) {
        ResetPlayer();
        GameManager::isTrigger = true;
    }
    bikeBelow_ = below;
}

void InVisibleGround::ResetPlayer() {
    // Does nothing when there is no GameManager instance.
    if (GameManager* game = GameManager::_instance.get()) game->OnButtonFade();
}

void InVisibleGround::registerType(Registry& registry) {
    registry.add<InVisibleGround>("InVisibleGround").op("ResetPlayer", &InVisibleGround::ResetPlayer);
}

}  // namespace moto
