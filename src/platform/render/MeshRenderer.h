// Draws a mesh of the mesh library at its object's transform with a material.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/geometry/MeshData.h"
#include "platform/render/Material.h"

#include <memory>
#include <string>

namespace moto {

class MeshRenderer final : public Component {
public:
    /// Whether it throws a shadow in the sun (lit, opaque materials only).
    bool castShadows = true;

    /// A mesh library name ("box", "ramp:y=2", "loop:radius=6"); see ProceduralMeshes.h.
    const std::string& mesh() const { return mesh_; }
    void setMesh(const std::string& name);
    /// The mesh of that name, looked up once per name; null (after one error line) when unknown.
    std::shared_ptr<const MeshData> meshData();
    /// Draws a mesh made in code rather than one of the library; its name reads as empty.
    void setMeshData(std::shared_ptr<const MeshData> mesh);

    /// Set while a MeshBatcher draws this piece inside a merged mesh: the cameras then skip it.
    bool drawnByBatch() const { return drawnByBatch_; }
    void setDrawnByBatch(bool batched) { drawnByBatch_ = batched; }
    /// Set while a MeshBatcher casts this piece's shadow with others': the shadow map then skips it.
    bool shadowByBatch() const { return shadowByBatch_; }
    void setShadowByBatch(bool batched) { shadowByBatch_ = batched; }
    /// A MeshBatcher's own renderer; one for the shadow map only is never drawn by the cameras.
    bool isMerged() const { return merged_; }
    bool shadowOnly() const { return shadowOnly_; }
    /// `inPlaceOf`: the first of its pieces, where it is drawn among the scene's renderers.
    void markMerged(bool shadowOnly, MeshRenderer* inPlaceOf = nullptr) {
        merged_ = true;
        shadowOnly_ = shadowOnly;
        inPlaceOf_ = Handle<MeshRenderer>(inPlaceOf);
    }
    MeshRenderer* inPlaceOf() const { return inPlaceOf_.get(); }

    /// The material drawn with: the one set here, else a Material on this object; null draws plain white.
    Material* sharedMaterial() const;
    void setSharedMaterial(Material* material) { material_ = Handle<Material>(material); }
    /// This renderer's own material: the first call copies a material that sits on another object
    /// onto this object (so changing it changes no other renderer), or adds a new one when there is none.
    Material* material();

    void onEnabled() override;
    void onDisabled() override;
    ~MeshRenderer() override;

private:
    Handle<Material> material_;
    Handle<MeshRenderer> inPlaceOf_;
    std::string mesh_ = "box";
    std::shared_ptr<const MeshData> meshData_;
    bool looked_ = false;
    bool drawnByBatch_ = false;
    bool shadowByBatch_ = false;
    bool merged_ = false;
    bool shadowOnly_ = false;
};

}  // namespace moto
