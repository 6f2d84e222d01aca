/*
 * Describes vertex layouts to GL: one function points attributes at the bound array buffer, the
 * other wraps it in a new vertex array.
 */
#include "engine/render/gles3/VertexLayout.h"

namespace engine::gles3 {

void PointAttributes(std::span<const VertexAttribute> attributes, GLsizei stride, std::size_t base,
                     GLuint divisor) {
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + a.offset));
        glVertexAttribDivisor(a.location, divisor);
    }
}

GLuint CreateVertexArray(GLuint buffer, GLuint indices, std::span<const VertexAttribute> attributes,
                         GLsizei stride) {
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    // Bound before the index buffer, because a vertex array records the element binding made while
    // it is bound; that is also why the array is unbound first below.
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (indices != 0) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    }
    PointAttributes(attributes, stride);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return array;
}

} // namespace engine::gles3
