// A collider made of a mesh: a static triangle mesh (track surfaces) or its convex hull.
#pragma once

#include "platform/physics/Collider.h"

#include <memory>
#include <string>

namespace moto {

/// Without `convex` the triangles themselves collide, which only static colliders can do; a
/// mesh collider on a rigid body always uses the convex hull of its points.
class MeshCollider final : public Collider {
public:
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    /// The mesh by name from MeshLibrary::shared(); an unknown name leaves the collider empty.
    const std::string& meshName() const { return meshName_; }
    void setMeshName(const std::string& name);
    const std::shared_ptr<const MeshData>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const MeshData> mesh);

    ColliderShape shape() const override;

private:
    bool convex_ = false;
    std::string meshName_;
    std::shared_ptr<const MeshData> mesh_;
};

}  // namespace moto
