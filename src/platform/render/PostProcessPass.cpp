// The grade's offscreen target (colour texture and depth buffer) and the full-screen grading draw.
#include "platform/render/PostProcessPass.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/GlProgram.h"
#include "platform/render/PostProcessing.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace moto {
namespace {

/// A setting from the scene inside its range; a value that is not a number reads as `neutral`.
float within(float value, float low, float high, float neutral, bool& clamped) {
    // Infinities become neutral too, not the nearest limit. The test comes first because
    // std::clamp would hand a NaN straight back.
    const float v = std::isfinite(value) ? std::clamp(value, low, high) : neutral;
    // NaN differs from everything, so it is flagged as well. The flag is only ever set, so one
    // variable gathers the result of several settings: 20 in a range of 0 to 16 returns 16 and
    // sets it.
    if (v != value) clamped = true;
    return v;
}

}  // namespace

// The shader program is built before the object exists, so a failed build returns null with the
// reason in error, and a constructed pass always starts with a program.
std::unique_ptr<PostProcessPass> PostProcessPass::create(bool es, std::string& error) {
    auto program = GlProgram::build("grade", shaders::kGradeVertex, shaders::kGradeFragment, es, error);
    if (!program) return nullptr;
    return std::unique_ptr<PostProcessPass>(new PostProcessPass(std::move(program)));
}

PostProcessPass::PostProcessPass(std::unique_ptr<GlProgram> program) : program_(std::move(program)) {
    // No attribute is set on this vertex array, as the grading draw reads no buffer, but a core
    // profile refuses to draw without one bound.
    glGenVertexArrays(1, &vao_);
}

PostProcessPass::~PostProcessPass() {
    if (!vao_) return;
    release();
    glDeleteVertexArrays(1, &vao_);
}

// Drops the names without deleting them: in a new context the same numbers could belong to other
// objects. The size goes back to zero so that begin does not take the lost target for a current
// one.
void PostProcessPass::forget() {
    program_->forget();
    vao_ = framebuffer_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

void PostProcessPass::release() {
    // GL ignores the name 0 in delete calls, so this also works before the first target is made.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    size_ = {0, 0};
}

bool PostProcessPass::begin(glm::ivec2 size) {
    // A size the driver has refused is not tried again each frame; false tells the caller that no
    // target was bound.
    if (size == refused_) return false;
    if (size != size_) {
        release();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has one level and GL's default minifying filter expects mipmaps, so without
        // this it would be incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Matches the nearest filter just set; finish compares against it to decide whether to
        // change the filter.
        filtered_ = false;
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
            status != GL_FRAMEBUFFER_COMPLETE) {
            // Drawing straight to the window is still a picture; only the grade is lost, and
            // only until the window has another size.
            if (!reportedRefusal_) {
                Log::error("the colour grade is off: its ", size.x, "x", size.y,
                           " offscreen picture is refused by the driver (status 0x", std::hex, status, ")");
            }
            reportedRefusal_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Frees the partly built target and resets size_, so another size starts from nothing.
            release();
            refused_ = size;
            return false;
        }
        // Recorded only once the framebuffer is complete, so later frames of this size skip the
        // rebuild.
        size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size.x, size.y);
    // glClear obeys both the scissor and the depth mask, so state left by earlier drawing could
    // leave part of the old picture or depth in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void PostProcessPass::finish(const PostProcessing* grade, glm::ivec2 window) {
    bool clamped = false;
    // The neutral values, which stay in use when there is no grade; the picture must still reach
    // the window.
    float exposure = 1.0f, saturation = 1.0f, contrast = 1.0f, vignette = 0.0f;
    glm::vec3 tint(1.0f);
    if (grade) {
        exposure = within(grade->exposure, 0.0f, 16.0f, 1.0f, clamped);
        saturation = within(grade->saturation, 0.0f, 4.0f, 1.0f, clamped);
        contrast = within(grade->contrast, 0.0f, 4.0f, 1.0f, clamped);
        vignette = within(grade->vignette, 0.0f, 1.0f, 0.0f, clamped);
        for (int i = 0; i < 3; ++i) tint[i] = within(grade->tint[i], 0.0f, 16.0f, 1.0f, clamped);
        // The id is remembered so that a bad setting is not logged again every frame.
        if (clamped && !(grade->id() == warnedFor_)) {
            warnedFor_ = grade->id();
            Log::warn("the colour grade on \"", grade->gameObject().name(),
                      "\" has a setting out of range; it is drawn with the nearest allowed value");
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    glDisable(GL_SCISSOR_TEST);
    // The draw must replace every pixel of the window, so nothing may test, blend or cull it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_->use();
    glUniform1i(program_->uniform("uScene"), 0);
    glUniform2f(program_->uniform("uSize"), static_cast<float>(window.x), static_cast<float>(window.y));
    glUniform1f(program_->uniform("uExposure"), exposure);
    glUniform1f(program_->uniform("uSaturation"), saturation);
    glUniform1f(program_->uniform("uContrast"), contrast);
    glUniform1f(program_->uniform("uVignette"), vignette);
    glUniform3fv(program_->uniform("uTint"), 1, glm::value_ptr(tint));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Pixel for texel at the window's size; filtered when the picture was drawn smaller.
    if (const bool filter = size_ != window; filter != filtered_) {
        // The texture parameters are touched only on a change: a 960 by 540 picture in a 1920 by
        // 1080 window switches to linear once and stays so until the sizes agree or the target is
        // rebuilt.
        filtered_ = filter;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter ? GL_LINEAR : GL_NEAREST);
    }
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The texture is unbound because the next begin draws into it, and sampling a texture while it
    // is the render target is undefined.
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace moto
