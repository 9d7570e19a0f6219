// Fitting the cascades around slices of the view, snapping them to whole texels so shadows stand
// still while the camera moves, and the depth-only draw of the casters.
#include "platform/render/ShadowPass.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Material.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace moto {
namespace {

// Where each cascade ends, metres from the eye: the first holds a chase camera's bike, the second
// the track ahead. One cascade alone reaches a little further than the first of two.
constexpr float kNearCascadeEnd = 18.0f;
constexpr float kSingleCascadeEnd = 26.0f;
constexpr float kFarCascadeEnd = 140.0f;
// Casters up to this far towards the sun from a cascade still throw their shadow into it.
constexpr float kCasterReach = 120.0f;

struct Sphere {
    glm::vec3 centre;
    float radius;
};

/// The sphere around the part of the view between two distances; its radius depends only on the
/// lens, so it keeps its size as the camera turns.
Sphere sliceSphere(const Camera& camera, float from, float to) {
    const float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float a = camera.aspect();
    // On the view axis, the point as far from the slice's near corners as from its far ones.
    const float nearDiag2 = from * from * t * t * (1.0f + a * a);
    const float farDiag2 = to * to * t * t * (1.0f + a * a);
    float z = (to * to - from * from + farDiag2 - nearDiag2) / (2.0f * (to - from));
    z = std::clamp(z, from, to);
    const float radius =
        std::sqrt(std::max((to - z) * (to - z) + farDiag2, (z - from) * (z - from) + nearDiag2));
    const Transform& tr = camera.transform();
    return {tr.position() + tr.forward() * z, std::ceil(radius * 4.0f) / 4.0f};
}

}  // namespace

std::unique_ptr<ShadowPass> ShadowPass::create(bool es, std::string& error) {
    auto program = GlProgram::build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, es, error);
    if (!program) return nullptr;
    return std::unique_ptr<ShadowPass>(new ShadowPass(std::move(program)));
}

ShadowPass::ShadowPass(std::unique_ptr<GlProgram> program) : program_(std::move(program)) {
    // Nothing in shadow: a 1x1 map at the far end, which every comparison passes.
    const GLuint far = 0xffffffffu;
    glGenTextures(1, &placeholder_);
    glBindTexture(GL_TEXTURE_2D, placeholder_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
}

ShadowPass::~ShadowPass() {
    if (!placeholder_) return;
    release();
    glDeleteTextures(1, &placeholder_);
}

void ShadowPass::forget() {
    program_->forget();
    framebuffer_ = depth_ = placeholder_ = 0;
    size_ = cascades_ = 0;
}

void ShadowPass::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
    framebuffer_ = depth_ = 0;
    size_ = cascades_ = 0;
}

bool ShadowPass::resize(int size, int cascades) {
    if (size == size_ && cascades == cascades_) return true;
    release();
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size * cascades, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Filtered comparisons: each lookup is already a blend of four.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
        if (!refused_) {
            Log::error("shadows are off: the driver refuses a ", size * cascades, "x", size,
                       " shadow map (status 0x", std::hex, status, ")");
        }
        refused_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        return false;
    }
    size_ = size;
    cascades_ = cascades;
    return true;
}

ShadowCascades ShadowPass::draw(const Camera& camera, glm::vec3 lightDir, const QualitySettings& quality,
                                const std::vector<MeshRenderer*>& renderers, MeshCache& meshes, int& draws,
                                int& triangles) {
    ShadowCascades out;
    const int count = std::clamp(quality.shadowCascades, 1, ShadowCascades::kMost);
    if (quality.shadowMapSize <= 0 || camera.orthographic || !resize(quality.shadowMapSize, count))
        return out;
    const float size = static_cast<float>(size_);
    const glm::vec3 l = glm::normalize(lightDir);
    const glm::vec3 up = std::abs(l.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The light's own axes; only the cascades' centres move, in whole texels.
    const glm::mat4 turn = glm::lookAt(glm::vec3(0.0f), l, up);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size_ * count, size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    program_->use();
    const int uModel = program_->uniform("uModel");
    const int uLightViewProj = program_->uniform("uLightViewProj");

    const float nearEnd = std::min(count == 1 ? kSingleCascadeEnd : kNearCascadeEnd, camera.farClipPlane);
    const float ends[ShadowCascades::kMost] = {nearEnd, std::min(kFarCascadeEnd, camera.farClipPlane)};
    float from = camera.nearClipPlane;
    for (int c = 0; c < count; ++c) {
        const Sphere s = sliceSphere(camera, from, ends[c]);
        from = ends[c] * 0.9f;  // a little overlap, so the seam falls inside both
        const float texel = 2.0f * s.radius / size;
        glm::vec3 centre = glm::vec3(turn * glm::vec4(s.centre, 1.0f));
        centre.x = std::floor(centre.x / texel) * texel;
        centre.y = std::floor(centre.y / texel) * texel;
        const glm::vec3 snapped = glm::vec3(glm::inverse(turn) * glm::vec4(centre, 1.0f));
        const glm::vec3 eye = snapped - l * (s.radius + kCasterReach);
        const glm::mat4 view = glm::lookAt(eye, snapped, up);
        const glm::mat4 proj =
            glm::ortho(-s.radius, s.radius, -s.radius, s.radius, 0.0f, 2.0f * s.radius + kCasterReach);
        const glm::mat4 viewProj = proj * view;
        // Clip space to this cascade's part of the map.
        glm::mat4 toMap(1.0f);
        toMap[0][0] = 0.5f / static_cast<float>(count);
        toMap[1][1] = 0.5f;
        toMap[2][2] = 0.5f;
        toMap[3] = glm::vec4((0.5f + static_cast<float>(c)) / static_cast<float>(count), 0.5f, 0.5f, 1.0f);
        out.matrix[c] = toMap * viewProj;
        out.end[c] = ends[c];
        out.texel[c] = texel;

        glViewport(c * size_, 0, size_, size_);
        glUniformMatrix4fv(uLightViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        const Frustum frustum(viewProj);
        for (MeshRenderer* r : renderers) {
            if (!r->castShadows || r->shadowByBatch() || !camera.draws(r->gameObject())) continue;
            const Material* m = r->sharedMaterial();
            if (m && (m->shader() != MaterialShader::Lit || m->color.a < 1.0f)) continue;
            const MeshCache::GpuMesh* g = meshes.get(r->meshData());
            if (!g) continue;
            const glm::mat4& model = r->transform().localToWorld();
            const glm::vec3 at = glm::vec3(model * glm::vec4(g->centre, 1.0f));
            const glm::vec3 sc = r->transform().lossyScale();
            const float scale = std::max({std::abs(sc.x), std::abs(sc.y), std::abs(sc.z)});
            if (!frustum.touches(at, g->radius * scale)) continue;
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
            glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CW : GL_CCW);
            glBindVertexArray(g->vao);
            if (!g->parts) {
                glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
                ++draws;
                triangles += g->indexCount / 3;
                continue;
            }
            // A merged caster: only its pieces inside this cascade.
            const auto& seen = runs_.find(*g->parts, model, scale, [&](const glm::vec3& part, float partRadius) {
                return frustum.touches(part, partRadius);
            });
            for (const PartRuns::Run& run : seen) {
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(std::uintptr_t{run.firstIndex} * sizeof(std::uint32_t)));
                ++draws;
                triangles += static_cast<int>(run.indexCount / 3);
            }
        }
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    out.count = count;
    out.mapTexel = glm::vec2(1.0f / (size * static_cast<float>(count)), 1.0f / size);
    return out;
}

void ShadowPass::bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, depth_ ? depth_ : placeholder_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace moto
