#pragma once
// VertexLayout: how the attributes of an interleaved vertex (or instance) buffer are read, set up
// in one place for every pass that streams its own vertices (the UI, the debug panel, particles,
// lines) and for the meshes' instance attributes.
//
//     constexpr VertexAttribute ATTRIBUTES[] = {{0, 2, GL_FLOAT, offsetof(Vertex, position)},
//                                                {1, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color), true}};
//     const GLuint array = CreateVertexArray(buffer, indices, ATTRIBUTES, sizeof(Vertex));
//
// Requires a current GL context for every call.
//
// VertexLayout DOES NOT own the buffers or the arrays it sets up: the pass that made them
// deletes them.
#include "engine/render/gles3/GlApi.h"

#include <cstddef>
#include <span>

namespace engine::gles3 {

struct VertexAttribute {
    GLuint location = 0;
    GLint components = 4;
    GLenum type = GL_FLOAT;
    std::size_t offset = 0;  // bytes into a vertex
    bool normalized = false; // integer types read as 0..1
};

// Enables `attributes` on the bound vertex array and points them at the bound array buffer,
// `stride` bytes a vertex starting at byte `base`; a divisor of 1 advances them once an instance.
void PointAttributes(std::span<const VertexAttribute> attributes, GLsizei stride, std::size_t base = 0,
                     GLuint divisor = 0);

// A new vertex array that reads `attributes` from `buffer` (and its indices from `indices`,
// unless 0). Leaves no vertex array or array buffer bound.
GLuint CreateVertexArray(GLuint buffer, GLuint indices, std::span<const VertexAttribute> attributes,
                         GLsizei stride);

} // namespace engine::gles3
