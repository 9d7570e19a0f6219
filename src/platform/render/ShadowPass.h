// The sun's shadow maps: cascades fitted to a camera's view, and the depth of every caster in them
// (internal to the renderer).
#pragma once

#include "platform/render/PartRuns.h"
#include "platform/render/RenderQuality.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace moto {

class Camera;
class GlProgram;
class MeshCache;
class MeshRenderer;

/// What the surfaces read to find their shadow.
struct ShadowCascades {
    static constexpr int kMost = 2;
    int count = 0;
    /// World to the map's texture space (x within the cascade's part of the map, depth in z).
    glm::mat4 matrix[kMost]{};
    /// Distance from the eye at which each cascade ends.
    float end[kMost]{};
    /// World size of one texel, for pushing lookups off their surface.
    float texel[kMost]{};
    /// One texel of the whole map in texture space.
    glm::vec2 mapTexel{0.0f};
};

class ShadowPass {
public:
    static std::unique_ptr<ShadowPass> create(bool es, std::string& error);
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// Draws the casters among `renderers` that `camera` draws into cascades fitted to its view,
    /// for light travelling along `lightDir`; the cascades to read. Leaves the map's framebuffer
    /// bound. Adds its draws and triangles to the counts.
    ShadowCascades draw(const Camera& camera, glm::vec3 lightDir, const QualitySettings& quality,
                        const std::vector<MeshRenderer*>& renderers, MeshCache& meshes, int& draws,
                        int& triangles);
    /// Binds the map (or a lit placeholder when none was drawn) to that texture unit.
    void bind(int unit) const;
    /// The side of one cascade's map; 0 before any was drawn.
    int size() const { return size_; }
    /// The context that held its GL objects is gone: drops their names without a GL call.
    void forget();

private:
    explicit ShadowPass(std::unique_ptr<GlProgram> program);
    bool resize(int size, int cascades);
    void release();

    std::unique_ptr<GlProgram> program_;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
    unsigned placeholder_ = 0;
    int size_ = 0;
    int cascades_ = 0;
    bool refused_ = false;
    PartRuns runs_;
};

}  // namespace moto
