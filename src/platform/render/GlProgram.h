// One linked GLSL program with its uniform locations looked up by name (internal to the renderer).
#pragma once

#include <map>
#include <memory>
#include <string>

namespace moto {

class GlProgram {
public:
    /// Compiles with the #version line of the context; null and the compiler's log in `error`.
    static std::unique_ptr<GlProgram> build(const std::string& name, const char* vertex, const char* fragment,
                                            bool es, std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const;
    /// The context that held its GL objects is gone: drops their names without a GL call.
    void forget() { id_ = 0; }
    /// -1 for a uniform the program does not use.
    int uniform(const char* name);

private:
    explicit GlProgram(unsigned id) : id_(id) {}
    unsigned id_;
    std::map<std::string, int, std::less<>> uniforms_;
};

}  // namespace moto
