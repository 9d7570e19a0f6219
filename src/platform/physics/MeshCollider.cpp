// The mesh collider's mesh, by name or given, and its convex switch.
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/geometry/MeshLibrary.h"

namespace moto {

// Chooses the mesh and whether it collides as triangles or as a hull. The setters store their
// choice and call shapeChanged(), and shape() describes the result from the stored values.
void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    shapeChanged();
}

void MeshCollider::setMeshName(const std::string& name) {
    meshName_ = name;
    mesh_ = name.empty() ? nullptr : MeshLibrary::shared().get(name);
    shapeChanged();
}

void MeshCollider::setMesh(std::shared_ptr<const MeshData> mesh) {
    if (mesh && !mesh->isValid()) {
        Log::error("MeshCollider on ", gameObject().path(),
                   ": the mesh is not valid; the collider keeps its mesh");
        return;
    }
    mesh_ = std::move(mesh);
    // The name is dropped so that it cannot stand beside a mesh it did not supply.
    meshName_.clear();
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = convex_ ? ColliderShape::Kind::ConvexMesh : ColliderShape::Kind::TriangleMesh;
    s.mesh = mesh_;
    return s;
}

}  // namespace moto
