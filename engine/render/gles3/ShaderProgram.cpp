/*
 * Compiles a vertex and a fragment source, links them, and owns the resulting GL program. A
 * failure at either stage is logged and leaves _program at 0, which the destructor, the moves and
 * Uniform all treat as having no program. Ownership passes by move only, so each program is
 * deleted once.
 */
#include "engine/render/gles3/ShaderProgram.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace engine::gles3 {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The driver's length counts the terminating zero and is 0 when there is no message. Keeping
    // at least one zero byte makes the result a valid empty string then.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(const std::string& name, GLenum stage, std::string_view source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // A string_view need not end in a zero byte, so GL is given the length explicitly.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Log::Error(fmt::format("shader {} ({}): {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                               InfoLog(shader, false)));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

ShaderProgram::ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : _name(std::move(name)) {
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    GLuint vertex = Compile(_name, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(_name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex && fragment) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) {
            _program = program;
        } else {
            Log::Error(fmt::format("shader {} (link): {}", _name, InfoLog(program, true)));
            glDeleteProgram(program);
        }
    }
    // A shader attached to a program is only marked for deletion and goes when the program does,
    // so the linked program keeps working. After a failure this frees whichever stage did compile.
    if (vertex) {
        glDeleteShader(vertex);
    }
    if (fragment) {
        glDeleteShader(fragment);
    }
}

ShaderProgram::~ShaderProgram() {
    if (_program) {
        glDeleteProgram(_program);
    }
}

// Leaves 0 in the source, whose destructor would otherwise delete the program that now belongs to
// this object.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : _name(std::move(other._name)), _program(std::exchange(other._program, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // Without this test, moving an object onto itself would delete its program and then keep the
    // dead name.
    if (this != &other) {
        if (_program) {
            glDeleteProgram(_program);
        }
        _name = std::move(other._name);
        _program = std::exchange(other._program, 0);
    }
    return *this;
}

// Looks the name up in GL on every call; keep the result if it is needed often. An invalid program
// gives -1 without asking GL, which would raise an error for program 0.
GLint ShaderProgram::Uniform(const char* name) const {
    return _program ? glGetUniformLocation(_program, name) : -1;
}

} // namespace engine::gles3
