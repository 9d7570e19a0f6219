// Mesh look-up by name, the own-copy rule of materials and registration with the renderer.
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/geometry/MeshLibrary.h"
#include "platform/render/Renderer.h"

namespace moto {

void MeshRenderer::setMesh(const std::string& name) {
    if (name == mesh_ && looked_) return;
    mesh_ = name;
    meshData_.reset();
    looked_ = false;
}

std::shared_ptr<const MeshData> MeshRenderer::meshData() {
    // One look-up per name, so an unknown name is one error line and not one per frame.
    if (!looked_) {
        looked_ = true;
        meshData_ = mesh_.empty() ? nullptr : MeshLibrary::shared().get(mesh_);
    }
    return meshData_;
}

void MeshRenderer::setMeshData(std::shared_ptr<const MeshData> mesh) {
    mesh_.clear();
    meshData_ = std::move(mesh);
    looked_ = true;
}

Material* MeshRenderer::sharedMaterial() const {
    if (Material* m = material_.get()) return m;
    return gameObject().getComponent<Material>();
}

Material* MeshRenderer::material() {
    Material* shared = sharedMaterial();
    if (shared && &shared->gameObject() == &gameObject()) return shared;
    Material* own = gameObject().addComponent<Material>();
    if (shared) own->copyFrom(*shared);
    material_ = Handle<Material>(own);
    return own;
}

void MeshRenderer::onEnabled() {
    if (Renderer* r = engine().service<Renderer>()) r->add(*this);
}

void MeshRenderer::onDisabled() {
    if (Renderer* r = engine().service<Renderer>()) r->remove(*this);
}

MeshRenderer::~MeshRenderer() {
    if (Engine* e = Engine::currentOrNull()) {
        if (Renderer* r = e->service<Renderer>()) r->remove(*this);
    }
}

}  // namespace moto
