// Interleaved vertex upload (position, normal, uv) with smooth normals made for meshes that lack them.
#include "platform/render/MeshCache.h"

#include "platform/core/Log.h"

#include <epoxy/gl.h>

#include <vector>

namespace moto {

// Deleting GL objects needs their context to be current; after forget() the map is empty and this
// loop makes no GL call.
MeshCache::~MeshCache() {
    for (auto& [key, e] : entries_) {
        if (!e.gpu.vao) continue;
        glDeleteVertexArrays(1, &e.gpu.vao);
        glDeleteBuffers(1, &e.gpu.vbo);
        glDeleteBuffers(1, &e.gpu.ibo);
    }
}

// The pointer returned leads into the map's own entry. Later insertions leave it in place, so it
// holds until dropUnused() or forget() removes that entry.
const MeshCache::GpuMesh* MeshCache::get(const std::shared_ptr<const MeshData>& mesh) {
    if (!mesh) return nullptr;
    if (auto it = entries_.find(mesh.get()); it != entries_.end()) {
        Entry& e = it->second;
        // A mesh changed in place (a merged one, baked again each frame) is uploaded again.
        if (e.revision != mesh->revision) {
            e.revision = mesh->revision;
            e.valid = mesh->isValid();
            // A mesh that was invalid until now has no vertex array yet, so its GL objects are
            // made here. One that turns invalid keeps its buffers for a later valid revision.
            if (e.valid) upload(*mesh, e.gpu, e.gpu.vao != 0);
        }
        return e.valid ? &e.gpu : nullptr;
    }
    // The entry is stored before the validity check, so a bad mesh is remembered and logs no
    // second error until its revision changes.
    Entry& e = entries_[mesh.get()];
    e.mesh = mesh;
    e.revision = mesh->revision;
    const MeshData& m = *mesh;
    if (!m.isValid()) {
        Log::error("a mesh with ", m.positions.size(), " vertices and ", m.indices.size(),
                   " indices is not valid and is not drawn");
        return nullptr;
    }
    upload(m, e.gpu, false);
    e.valid = true;
    return &e.gpu;
}

void MeshCache::upload(const MeshData& m, GpuMesh& g, bool again) {
    const bool computeNormals = m.normals.empty();
    if (computeNormals) {
        normals_.assign(m.positions.size(), glm::vec3(0.0f));
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger faces weigh more in a shared corner's normal.
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::vec3& a = m.positions[m.indices[i]];
            const glm::vec3 n =
                glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a);
            for (int k = 0; k < 3; ++k) normals_[m.indices[i + static_cast<std::size_t>(k)]] += n;
        }
        // A vertex with no face, or whose faces cancel out, sums to zero; normalizing that would
        // give NaN, so it points up.
        for (glm::vec3& n : normals_) n = glm::dot(n, n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    }
    const std::vector<glm::vec3>& normals = computeNormals ? normals_ : m.normals;
    vertices_.clear();
    vertices_.reserve(m.positions.size() * 8);
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec2 uv = m.uvs.empty() ? glm::vec2(0.0f) : m.uvs[i];
        vertices_.insert(vertices_.end(), {m.positions[i].x, m.positions[i].y, m.positions[i].z, normals[i].x,
                                           normals[i].y, normals[i].z, uv.x, uv.y});
    }
    const GLenum usage = again ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    if (!again) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // The vertex array records the index buffer binding, so it is bound before that buffer.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                 m.indices.data(), usage);
    // The attribute pointers refer to the buffer's name, which a repeated upload keeps, so they
    // are set once. Eight floats make a 32-byte stride, with the normal at byte 12 and the uv at
    // 24.
    if (!again) {
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(m.indices.size());
    const glm::vec3 lo = m.boundsMin(), hi = m.boundsMax();
    g.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal: a 2 by 2 by 1 box has diagonal 3 and radius 1.5.
    g.radius = glm::length(hi - lo) * 0.5f;
    // Points into the mesh itself, which the entry's shared pointer keeps alive.
    g.parts = m.parts.empty() ? nullptr : &m.parts;
}

void MeshCache::dropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // A count of one means the cache's own entry is the last holder.
        if (e.mesh.use_count() > 1) {
            ++it;
            continue;
        }
        if (e.gpu.vao) {
            glDeleteVertexArrays(1, &e.gpu.vao);
            glDeleteBuffers(1, &e.gpu.vbo);
            glDeleteBuffers(1, &e.gpu.ibo);
        }
        it = entries_.erase(it);
    }
}

}  // namespace moto
