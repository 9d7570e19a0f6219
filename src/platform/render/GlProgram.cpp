// Compiling and linking shaders for GL 3.3 core or GL ES 3.0.
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace moto {
namespace {

// The reported length counts the closing null and is 0 when there is no log; the buffer then still
// holds one zero byte, so the result is an empty string.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure with the stage and log in `error`; otherwise the caller owns the shader and
// must delete it.
GLuint compile(GLenum kind, const char* source, bool es, std::string& error) {
    // OpenGL ES gives samplers low precision unless told otherwise, and then draws world-mapped
    // surfaces far from the origin in coarse blocks; the desktop's samplers are always full.
    const char* header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              "precision highp sampler2D;\n"
                            : "#version 330 core\n";
    const char* parts[] = {header, source};
    GLuint shader = glCreateShader(kind);
    // GL joins the two strings in order, which puts #version ahead of everything else as GLSL
    // demands. Null lengths mean both end at their null.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Each failure path deletes what was made so far, and puts `name` in front of the message, so the
// log tells which program broke.
std::unique_ptr<GlProgram> GlProgram::build(const std::string& name, const char* vertex, const char* fragment,
                                            bool es, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, es, error);
    if (!vs) {
        error = name + " " + error;
        return nullptr;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, es, error);
    if (!fs) {
        glDeleteShader(vs);
        error = name + " " + error;
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here and go away with the program, so this one place covers
    // both a good and a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = name + " program: " + text.data();
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

// The id is 0 after forget(), so no GL call is made for a lost context.
GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

void GlProgram::use() const {
    glUseProgram(id_);
}

// A location of -1 is cached too, so an unused uniform is asked for once. Locations stay valid
// because the program is linked only once, in build().
int GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace moto
