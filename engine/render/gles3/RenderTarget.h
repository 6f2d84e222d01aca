#pragma once
// RenderTarget: the framebuffer the renderer draws a frame into (colour RGBA8 and depth), read
// back for screenshots and copied to the window when there is one.
//
// Requires the renderer's GL context to be current for every call, the destructor included.
#include "engine/render/gles3/GlApi.h"
#include "engine/render/gles3/PixelImage.h"

#include <glm/glm.hpp>

namespace engine::gles3 {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)allocates the buffers when the size changes; false when the framebuffer is incomplete.
    bool Resize(glm::ivec2 size);
    glm::ivec2 Size() const { return _size; }
    bool Valid() const { return _framebuffer != 0; }
    void Bind() const;
    // The colour buffer's pixels, top row first.
    PixelImage Read() const;
    // Copies the colour buffer onto framebuffer 0 of `size`.
    void BlitToDefault(glm::ivec2 size) const;

private:
    void Release();

    GLuint _framebuffer = 0;
    GLuint _color = 0;
    GLuint _depth = 0;
    glm::ivec2 _size{0};
};

} // namespace engine::gles3
