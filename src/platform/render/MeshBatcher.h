// Draws the pieces below an object in fewer calls: one merged mesh per material, and one per stretch
// of ground for the sun's shadow.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace moto {

class GameObject;
class Material;
class MeshRenderer;
struct MeshData;

/// Groups the opaque renderers below its object by material and layer and bakes each group of two
/// or more into one mesh, drawn by a renderer of its own; the shadow map gets one more mesh per
/// group of casters whatever their materials, since it draws depth only. The pieces stay in the
/// scene, undrawn while their group is drawn for them, and a merged mesh is drawn where the first
/// of its pieces stands among the scene's draws.
///
/// Still (the default): the groups are baked once, on the first frame drawn, in cells of
/// `cellSize` metres; each piece keeps its own run of the merged mesh (MeshData::parts), so a view
/// still leaves out the pieces it cannot see. Pieces below an object
/// whose components may move it (a body, an animator, a script) are left alone. Before every frame
/// each group checks its pieces: one that moved, changed its mesh or material, or was switched off
/// sends the whole group back to being drawn piece by piece (and a group whose pieces are back in
/// place is drawn merged again), so what is seen never differs from the pieces themselves.
///
/// With `everyFrame` (a bike and its rider: wheels, steering, springs and limbs move, the frame
/// and its panels do not) each piece is checked before each frame against where it was baked, and
/// only the pieces that moved are baked again, in place in their groups; pieces that come, go, or
/// change their looks regroup the lot.
class MeshBatcher final : public Component {
public:
    bool everyFrame = false;
    float cellSize = 60.0f;

    /// Builds the groups on first use and brings each one up to date; the renderer calls it before
    /// each frame it draws.
    void prepare();
    /// The groups drawn merged now, and all the groups built (those for the shadow map included).
    int mergedGroups() const;
    int groups() const { return static_cast<int>(groups_.size()); }
    /// Pieces baked into a group so far, counted once per group they are in.
    long bakedPieces() const { return bakedPieces_; }

    void onEnabled() override;
    void onDisabled() override;
    ~MeshBatcher() override;

private:
    struct Piece {
        Handle<MeshRenderer> renderer;
        MeshRenderer* seen = nullptr;  // as found, to tell when the set of pieces changed
        std::shared_ptr<const MeshData> mesh;
        Material* material = nullptr;
        bool shadows = false;
        int layer = 0;
        glm::mat4 inAnchor{1.0f};       // the piece's transform in this object's space when baked
        std::vector<glm::vec3> normals;  // its own, or made as the renderer would for a mesh without
        bool inPlace = false;
        bool moved = false;     // since it was last baked (baked every frame only)
        bool mirrored = false;  // its triangles were turned round when baked
    };
    struct Group {
        Handle<MeshRenderer> merged;
        std::shared_ptr<MeshData> mesh;
        std::vector<std::size_t> pieces;
        std::vector<std::uint32_t> firstVertex;  // of each piece in the merged mesh
        bool shadowOnly = false;
        bool drawnMerged = false;
    };

    void collect(std::vector<MeshRenderer*>& out) const;
    void build(const std::vector<MeshRenderer*>& found);
    void clear();
    bool samePieces(const std::vector<MeshRenderer*>& found) const;
    glm::mat4 inAnchor(const MeshRenderer& r) const;
    void bakeGroup(Group& group);
    void bakeMoved(Group& group);
    void bakePiece(const Piece& p, MeshData& out, std::uint32_t first);
    void setMerged(Group& group, bool merged);
    void release();

    std::vector<Piece> pieces_;
    std::vector<Group> groups_;
    std::vector<MeshRenderer*> found_;  // kept between frames
    bool built_ = false;
    long bakedPieces_ = 0;
};

}  // namespace moto
