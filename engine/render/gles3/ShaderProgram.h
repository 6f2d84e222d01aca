#pragma once
// ShaderProgram: a linked `#version 300 es` vertex and fragment pair. A source that fails to
// compile or link logs the driver's message with the program's name and leaves the program
// invalid (Valid() false); drawing with an invalid program draws nothing.
//
// Requires a current GL context for every call, the destructor included.
#include "engine/render/gles3/GlApi.h"

#include <string>
#include <string_view>

namespace engine::gles3 {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Valid() const { return _program != 0; }
    GLuint Id() const { return _program; }
    const std::string& Name() const { return _name; }
    // -1 for a uniform the program does not use (setting it is then a no-op in GL).
    GLint Uniform(const char* name) const;

private:
    std::string _name;
    GLuint _program = 0;
};

} // namespace engine::gles3
