// The offscreen picture the cameras draw into while a grade is on, and its grading onto the window
// (internal to the renderer).
#pragma once

#include "platform/core/Object.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace moto {

class GlProgram;
class PostProcessing;

class PostProcessPass {
public:
    /// Builds the grading program for the context; null and the compiler's log when it fails.
    static std::unique_ptr<PostProcessPass> create(bool es, std::string& error);
    ~PostProcessPass();
    PostProcessPass(const PostProcessPass&) = delete;
    PostProcessPass& operator=(const PostProcessPass&) = delete;

    /// Binds the offscreen picture, cleared to black, at that size (made again when the size
    /// changed); false, with one error line per renderer, when the driver refuses that size.
    bool begin(glm::ivec2 size);
    /// Grades the picture onto the window's framebuffer of size `window`, which is bound
    /// afterwards; a picture smaller than the window is stretched onto it. Without a grade the
    /// picture is copied as drawn. Settings out of range are drawn as the nearest allowed value,
    /// with one warning per component.
    void finish(const PostProcessing* grade, glm::ivec2 window);
    /// The picture's size while it is bound.
    glm::ivec2 size() const { return size_; }
    /// The context that held its GL objects is gone: drops their names without a GL call.
    void forget();

private:
    explicit PostProcessPass(std::unique_ptr<GlProgram> program);
    void release();

    std::unique_ptr<GlProgram> program_;
    unsigned vao_ = 0;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    glm::ivec2 size_{0, 0};
    bool filtered_ = false;
    glm::ivec2 refused_{0, 0};
    bool reportedRefusal_ = false;
    ObjectId warnedFor_;  // the last component told that a setting is out of range
};

}  // namespace moto
