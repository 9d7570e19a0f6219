// Batching of overlay quads: one draw call per run of quads with the same texture and clip.
#include "platform/render/OverlayBatcher.h"

#include "platform/core/Log.h"
#include "platform/render/GlProgram.h"
#include "platform/render/TextureStore.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

// Gathers screen-space quads into one vertex list in memory and draws them in as few calls as
// their order allows. Between begin and end, drawQuad appends six vertices for a visible quad and
// opens a new batch when its texture or clip differs from the last batch's. pushClip and popClip
// keep a stack of rectangles, already cut to their parents, from which each quad takes its clip.
// end uploads the list once, draws the batches in the order they were opened, so later quads blend
// over earlier ones, and empties both lists. Texture calls are handed on to the TextureStore.
std::uint32_t packColor(const glm::vec4& c) {
    // Adding a half before the cast rounds to the nearest step: 0.5 becomes 127.5, then 128.
    const glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    // Red goes in the lowest byte, so on a little-endian machine the bytes lie in memory as r, g,
    // b, a, the order attribute 2 reads them in.
    return static_cast<std::uint32_t>(v.r) | static_cast<std::uint32_t>(v.g) << 8 |
           static_cast<std::uint32_t>(v.b) << 16 | static_cast<std::uint32_t>(v.a) << 24;
}

}  // namespace

OverlayBatcher::OverlayBatcher(TextureStore& textures, GlProgram& program)
    : textures_(textures), program_(program) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // The pointer call records the buffer bound at that moment in the vertex array, so both must
    // be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE turns the bytes 0 to 255 into 0 to 1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    // Interface pictures are not tiled: clamp them, whatever their texture says.
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

OverlayBatcher::~OverlayBatcher() {
    // After forget the names are 0 and their context is gone, so no GL call may be made.
    if (!vao_) return;
    glDeleteSamplers(1, &sampler_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void OverlayBatcher::begin(glm::ivec2 screen) {
    // A window of 0 by 0 counts as 1 by 1, so uScreen is never zero.
    screen_ = glm::max(screen, glm::ivec2(1));
    vertices_.clear();
    batches_.clear();
    clips_.clear();
}

glm::ivec2 OverlayBatcher::end() {
    if (!clips_.empty()) {
        Log::error("overlay: ", clips_.size(), " clip rectangle(s) pushed and never popped");
        clips_.clear();
    }
    // An empty overlay leaves the GL state untouched.
    if (batches_.empty()) return {0, 0};
    glViewport(0, 0, screen_.x, screen_.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that coverage adds up in the target: 0.5 over 0.5
    // gives 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), static_cast<float>(screen_.x), static_cast<float>(screen_.y));
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        if (b.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.clip->x, b.clip->y, b.clip->z, b.clip->w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textures_.glName(b.texture));
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glDisable(GL_SCISSOR_TEST);
    // A bound sampler overrides the wrap and filter settings of whatever texture is on its unit,
    // so it must not stay for later draws.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    // glClear obeys the depth mask: left off, the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    // Counted before the lists are emptied: ten quads in one batch are 60 vertices, so (1, 20).
    const glm::ivec2 cost(static_cast<int>(batches_.size()), static_cast<int>(vertices_.size() / 3));
    vertices_.clear();
    batches_.clear();
    return cost;
}

TextureId OverlayBatcher::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (!rgba) {
        Log::error("overlay: a texture needs pixels");
        return 0;
    }
    return textures_.create(width, height, rgba);
}

void OverlayBatcher::updateTexture(TextureId texture, int x, int y, int width, int height,
                                   const std::uint8_t* rgba) {
    textures_.update(texture, x, y, width, height, rgba);
}

void OverlayBatcher::destroyTexture(TextureId texture) {
    textures_.destroy(texture);
}

TextureId OverlayBatcher::loadTexture(const std::string& assetPath) {
    return textures_.load(assetPath, false);
}

glm::ivec2 OverlayBatcher::textureSize(TextureId texture) const {
    return textures_.size(texture);
}

std::optional<glm::ivec4> OverlayBatcher::currentClip() const {
    if (clips_.empty()) return std::nullopt;
    const glm::vec4& r = clips_.back();
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    // The far edge is rounded up, not the width: x 10.8 with width 5.4 ends at 16.2, so the clip
    // runs from 10 to 17. Rounding the width alone would stop at 16 and cut off a partly covered
    // column.
    const int x1 = static_cast<int>(std::ceil(r.x + r.z)), y1 = static_cast<int>(std::ceil(r.y + r.w));
    return glm::ivec4(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void OverlayBatcher::drawQuad(const std::array<glm::vec2, 4>& corners, const glm::vec4& uv, TextureId texture,
                              const glm::vec4& color) {
    if (color.a <= 0.0f) return;
    const std::optional<glm::ivec4> clip = currentClip();
    if (clip && (clip->z == 0 || clip->w == 0)) return;  // clipped away entirely
    // Only the last batch can grow. Textures A, B, A make three batches, because adding the third
    // quad to the first would draw it beneath B.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip) {
        batches_.push_back({texture, clip, static_cast<int>(vertices_.size()), 0});
    }
    const std::uint32_t c = packColor(color);
    const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[static_cast<std::size_t>(i)], uvs[i], c});
    batches_.back().count += 6;
}

void OverlayBatcher::pushClip(const glm::vec4& rect) {
    glm::vec4 r(rect.x, rect.y, std::max(0.0f, rect.z), std::max(0.0f, rect.w));
    if (!clips_.empty()) {
        // Nested clips only ever narrow the drawing area.
        const glm::vec4& o = clips_.back();
        const float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const float x1 = std::min(r.x + r.z, o.x + o.z), y1 = std::min(r.y + r.w, o.y + o.w);
        // A parent from 0 to 100 and a child at 80, 50 wide, leave 80 to 100. Rectangles that do
        // not meet get size 0 but are still pushed, so that each push keeps its pop; drawQuad then
        // drops the quads inside.
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(r);
}

void OverlayBatcher::popClip() {
    if (clips_.empty()) {
        Log::error("overlay: popClip without a pushClip");
        return;
    }
    clips_.pop_back();
}

}  // namespace moto
