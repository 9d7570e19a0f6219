// Grouping pieces, baking each group into one mesh, and checking (or baking again) before each frame.
#include "platform/render/MeshBatcher.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/geometry/MeshData.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <tuple>

namespace moto {
namespace {

// Components that leave an object where its scene put it; anything else (a body, an animator, a
// game script) may move or hide it, and its pieces are left to draw on their own.
bool still(const GameObject& object) {
    static constexpr std::array<std::string_view, 6> kStill = {
        "MeshRenderer", "Material", "BoxCollider", "MeshCollider", "SphereCollider", "CapsuleCollider"};
    for (const auto& c : object.components()) {
        const std::string name = c->typeName();
        if (std::find(kStill.begin(), kStill.end(), name) == kStill.end()) return false;
    }
    return true;
}

bool transparent(const Material* m) {
    return m && (m->shader() == MaterialShader::Transparent || m->color.a < 1.0f);
}

// What the shadow map draws: lit opaque casters (a renderer without a material draws lit white).
bool castsShadow(const MeshRenderer& r, const Material* m) {
    return r.castShadows && (!m || (m->shader() == MaterialShader::Lit && m->color.a >= 1.0f));
}

bool near(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f * (1.0f + std::abs(b[c][r]))) return false;
        }
    }
    return true;
}

// As the transform itself makes it: the rotation's columns scaled, the position last.
glm::mat4 localMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    m[0] *= t.localScale().x;
    m[1] *= t.localScale().y;
    m[2] *= t.localScale().z;
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}

}  // namespace

void MeshBatcher::onEnabled() {
    if (Renderer* r = engine().service<Renderer>()) r->add(*this);
}

void MeshBatcher::onDisabled() {
    if (Renderer* r = engine().service<Renderer>()) r->remove(*this);
    release();
}

MeshBatcher::~MeshBatcher() {
    if (Engine* e = Engine::currentOrNull()) {
        if (Renderer* r = e->service<Renderer>()) r->remove(*this);
    }
    release();
}

void MeshBatcher::release() {
    for (Group& g : groups_) setMerged(g, false);
}

int MeshBatcher::mergedGroups() const {
    return static_cast<int>(
        std::count_if(groups_.begin(), groups_.end(), [](const Group& g) { return g.drawnMerged; }));
}

void MeshBatcher::collect(std::vector<MeshRenderer*>& out) const {
    out.clear();
    auto walk = [&](auto& self, const GameObject& at) -> void {
        for (GameObject* child : at.children()) {
            // Inactive pieces may be switched on later; they draw on their own then. Another
            // batcher below looks after its own pieces.
            if (!child->activeInHierarchy() || child->getComponent<MeshBatcher>()) continue;
            if (!everyFrame && !still(*child)) continue;
            MeshRenderer* r = child->getComponent<MeshRenderer>();
            if (r && !r->isMerged() && r->isActiveAndEnabled() && !transparent(r->sharedMaterial())) {
                const auto mesh = r->meshData();
                if (mesh && mesh->isValid()) out.push_back(r);
            }
            self(self, *child);
        }
    };
    walk(walk, gameObject());
}

bool MeshBatcher::samePieces(const std::vector<MeshRenderer*>& found) const {
    if (found.size() != pieces_.size()) return false;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const Piece& p = pieces_[i];
        MeshRenderer* r = found[i];
        if (r != p.seen || r != p.renderer.get() || r->sharedMaterial() != p.material ||
            r->meshData() != p.mesh || castsShadow(*r, p.material) != p.shadows || r->gameObject().layer() != p.layer)
            return false;
    }
    return true;
}

void MeshBatcher::clear() {
    release();
    for (Group& g : groups_) {
        if (MeshRenderer* m = g.merged.get()) engine().destroy(m->gameObject());
    }
    groups_.clear();
    pieces_.clear();
}

glm::mat4 MeshBatcher::inAnchor(const MeshRenderer& r) const {
    // Made from the local poses up to this object rather than through the world: a part that did not
    // move relative to it gives the very same matrix however far the bike has gone.
    glm::mat4 m(1.0f);
    for (const GameObject* o = &r.gameObject(); o; o = o->parent()) {
        if (o == &gameObject()) return m;
        m = localMatrix(o->transform()) * m;
    }
    return transform().worldToLocal() * r.transform().localToWorld();  // no longer below this object
}

void MeshBatcher::build(const std::vector<MeshRenderer*>& found) {
    clear();
    for (MeshRenderer* r : found) {
        Piece p;
        p.renderer = Handle<MeshRenderer>(r);
        p.seen = r;
        p.mesh = r->meshData();
        p.material = r->sharedMaterial();
        p.shadows = castsShadow(*r, p.material);
        p.layer = r->gameObject().layer();
        p.inAnchor = inAnchor(*r);
        p.mirrored = glm::determinant(glm::mat3(p.inAnchor)) < 0.0f;
        const MeshData& m = *p.mesh;
        p.normals = m.normals;
        if (p.normals.empty()) {
            // As the renderer shades a mesh without normals: face normals summed at each corner.
            p.normals.assign(m.positions.size(), glm::vec3(0.0f));
            for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const glm::vec3& a = m.positions[m.indices[i]];
                const glm::vec3 n =
                    glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a);
                for (std::size_t k = 0; k < 3; ++k) p.normals[m.indices[i + k]] += n;
            }
        }
        pieces_.push_back(std::move(p));
    }

    // Keys: material (none for the shadow map's groups), layer, cell; first seen first, so the
    // groups draw in the scene's order.
    using Key = std::tuple<bool, Material*, int, int, int>;
    std::map<Key, std::vector<std::size_t>> byKey;
    std::vector<Key> order;
    auto join = [&](const Key& key, std::size_t piece) {
        auto& list = byKey[key];
        if (list.empty()) order.push_back(key);
        list.push_back(piece);
    };
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        int cx = 0, cz = 0;
        if (!everyFrame && cellSize > 0.0f) {
            const glm::vec3 middle = (p.mesh->boundsMin() + p.mesh->boundsMax()) * 0.5f;
            const glm::vec3 at = glm::vec3(p.inAnchor * glm::vec4(middle, 1.0f));
            cx = static_cast<int>(std::floor(at.x / cellSize));
            cz = static_cast<int>(std::floor(at.z / cellSize));
        }
        join({false, p.material, p.layer, cx, cz}, i);
        if (p.shadows) join({true, nullptr, p.layer, cx, cz}, i);
    }
    for (const Key& key : order) {
        std::vector<std::size_t>& members = byKey[key];
        if (members.size() < 2) continue;
        const bool shadowOnly = std::get<0>(key);
        Group g;
        g.pieces = std::move(members);
        g.shadowOnly = shadowOnly;
        g.mesh = std::make_shared<MeshData>();
        GameObject& holder = engine().createObject(shadowOnly ? "MergedShadow" : "MergedMeshes", &gameObject());
        holder.setLayer(std::get<2>(key));
        auto* merged = holder.addComponent<MeshRenderer>();
        merged->markMerged(shadowOnly, pieces_[g.pieces.front()].renderer.get());
        merged->setSharedMaterial(std::get<1>(key));
        // The shadow map gets the pieces' shadows from the shadow group alone.
        merged->castShadows = shadowOnly;
        merged->setEnabled(false);
        g.merged = Handle<MeshRenderer>(merged);
        bakeGroup(g);
        merged->setMeshData(g.mesh);
        groups_.push_back(std::move(g));
    }
}

void MeshBatcher::bakeGroup(Group& group) {
    MeshData& out = *group.mesh;
    out.positions.clear();
    out.normals.clear();
    out.uvs.clear();
    out.indices.clear();
    out.parts.clear();
    group.firstVertex.clear();
    for (std::size_t index : group.pieces) {
        const Piece& p = pieces_[index];
        const MeshData& piece = *p.mesh;
        const auto base = static_cast<std::uint32_t>(out.positions.size());
        group.firstVertex.push_back(base);
        out.positions.resize(base + piece.positions.size());
        out.normals.resize(base + piece.positions.size());
        for (std::size_t i = 0; i < piece.positions.size(); ++i)
            out.uvs.push_back(piece.uvs.empty() ? glm::vec2(0.0f) : piece.uvs[i]);
        bakePiece(p, out, base);
        const auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
        // A mirrored piece turns its triangles round, as the renderer would.
        for (std::size_t i = 0; i + 2 < piece.indices.size(); i += 3) {
            out.indices.push_back(base + piece.indices[i]);
            out.indices.push_back(base + piece.indices[i + (p.mirrored ? 2 : 1)]);
            out.indices.push_back(base + piece.indices[i + (p.mirrored ? 1 : 2)]);
        }
        // Still pieces spread along a stretch of track: each is culled on its own, as it was when
        // drawn alone. A bike's parts are all in sight together.
        if (!everyFrame && !piece.positions.empty()) {
            glm::vec3 lo = out.positions[base], hi = lo;
            for (std::size_t i = base; i < out.positions.size(); ++i) {
                lo = glm::min(lo, out.positions[i]);
                hi = glm::max(hi, out.positions[i]);
            }
            out.parts.push_back({firstIndex, static_cast<std::uint32_t>(out.indices.size()) - firstIndex,
                                 (lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f});
        }
    }
    ++out.revision;
}

void MeshBatcher::bakePiece(const Piece& p, MeshData& out, std::uint32_t first) {
    const MeshData& piece = *p.mesh;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.inAnchor)));
    for (std::size_t i = 0; i < piece.positions.size(); ++i) {
        out.positions[first + i] = glm::vec3(p.inAnchor * glm::vec4(piece.positions[i], 1.0f));
        const glm::vec3 n = normalMatrix * p.normals[i];
        out.normals[first + i] = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    ++bakedPieces_;
}

void MeshBatcher::bakeMoved(Group& group) {
    bool changed = false;
    for (std::size_t k = 0; k < group.pieces.size(); ++k) {
        const Piece& p = pieces_[group.pieces[k]];
        if (!p.moved) continue;
        bakePiece(p, *group.mesh, group.firstVertex[k]);
        changed = true;
    }
    if (changed) ++group.mesh->revision;
}

void MeshBatcher::prepare() {
    if (everyFrame) {
        collect(found_);
        if (!built_ || !samePieces(found_)) {
            built_ = true;
            build(found_);
        }
        // Only the parts that moved since they were baked are baked again; the frame, the tank and
        // the panels are baked once and follow this object's transform.
        bool turnedRound = false;
        for (Piece& p : pieces_) {
            const MeshRenderer* r = p.renderer.get();
            const glm::mat4 now = r ? inAnchor(*r) : p.inAnchor;
            p.moved = now != p.inAnchor;
            if (!p.moved) continue;
            p.inAnchor = now;
            turnedRound = turnedRound || (glm::determinant(glm::mat3(now)) < 0.0f) != p.mirrored;
        }
        // A part scaled through zero has its triangles turned the other way: its groups are made again.
        if (turnedRound) build(found_);
        for (Group& g : groups_) {
            if (!turnedRound) bakeMoved(g);
            if (!g.drawnMerged) setMerged(g, true);
        }
        return;
    }
    if (!built_) {
        built_ = true;
        collect(found_);
        build(found_);
    }
    const glm::mat4* toWorld = &transform().localToWorld();
    for (Piece& p : pieces_) {
        MeshRenderer* r = p.renderer.get();
        p.inPlace = r && r->isActiveAndEnabled() && r->sharedMaterial() == p.material && r->meshData() == p.mesh &&
                    castsShadow(*r, p.material) == p.shadows && !transparent(p.material) &&
                    near(r->transform().localToWorld(), *toWorld * p.inAnchor);
    }
    for (Group& g : groups_) {
        const bool ok = g.merged.get() &&
                        std::all_of(g.pieces.begin(), g.pieces.end(), [&](std::size_t i) { return pieces_[i].inPlace; });
        if (ok != g.drawnMerged) setMerged(g, ok);
    }
}

void MeshBatcher::setMerged(Group& group, bool merged) {
    group.drawnMerged = merged;
    for (std::size_t i : group.pieces) {
        if (MeshRenderer* r = pieces_[i].renderer.get()) {
            if (group.shadowOnly) {
                r->setShadowByBatch(merged);
            } else {
                r->setDrawnByBatch(merged);
            }
        }
    }
    if (MeshRenderer* m = group.merged.get()) m->setEnabled(merged);
}

}  // namespace moto
