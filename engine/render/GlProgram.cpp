/*
 * Compiles a pair of GLSL sources into a linked GL program and remembers where its uniforms sit.
 * Build keeps the program name only after both stages compile and the link succeeds, so a fresh
 * object whose build failed still has Id 0. Location only finds an index; glUniform writes to the
 * program in use, so callers run Use first.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Returns 0 on failure, which GL never gives to a real shader, so callers can test the result as a
// flag.
GLuint Compile(std::string_view name, GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length can be 0; one zeroed char still gives the log call a valid empty string.
    std::vector<char> log(size_t(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    LogError("Shader '", name, "' (", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
             ") does not compile: ", log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, const std::string& vertexSource,
                      const std::string& fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Compiled even when the vertex stage failed, so one run logs the errors of both stages.
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Only marks the shaders for deletion: GL frees them once the program they are attached to
    // goes away.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(size_t(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        LogError("Shader '", name, "' does not link: ", log.data());
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

// A location of -1 is stored too, so an absent uniform costs one driver query, not one per draw.
int GlProgram::Location(PropertyId id) {
    const auto it = byProperty_.find(id.Value());
    if (it != byProperty_.end()) return it->second;
    const int location = glGetUniformLocation(id_, id.Name().c_str());
    byProperty_.emplace(id.Value(), location);
    return location;
}

int GlProgram::Location(const char* name) {
    const auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    const int location = glGetUniformLocation(id_, name);
    byName_.emplace(name, location);
    return location;
}

}  // namespace engine
