/*
 * Owns a framebuffer with a colour and a depth-stencil renderbuffer, and moves its pixels to the
 * CPU or the window. Resize creates all three objects together and Release drops them together, so
 * a non-zero _framebuffer stands for the whole set. Resize has to succeed before the target can be
 * drawn into; until then Read gives an empty picture and BlitToDefault does nothing. Several
 * methods change GL's framebuffer binding without restoring it, so bind again before drawing.
 */
#include "engine/render/gles3/RenderTarget.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace engine::gles3 {

RenderTarget::~RenderTarget() {
    Release();
}

void RenderTarget::Release() {
    if (_framebuffer) {
        glDeleteFramebuffers(1, &_framebuffer);
        glDeleteRenderbuffers(1, &_color);
        glDeleteRenderbuffers(1, &_depth);
    }
    // Zeroing the names makes a second call harmless and Valid() false, so Resize can call this
    // before any allocation.
    _framebuffer = _color = _depth = 0;
    _size = glm::ivec2(0);
}

bool RenderTarget::Resize(glm::ivec2 size) {
    // A minimised window can report 0 x 0, and a framebuffer with a zero-sized attachment is
    // incomplete. Clamping before the comparison also stops a repeated 0 x 0 from reallocating
    // each time.
    size = glm::max(size, glm::ivec2(1));
    if (Valid() && size == _size) {
        return true;
    }
    Release();
    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(
            fmt::format("render target {}x{}: framebuffer incomplete (0x{:x})", size.x, size.y, status));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        return false;
    }
    // Recorded only on success. The new framebuffer is still bound here, whereas the early return
    // for an unchanged size leaves the binding alone.
    _size = size;
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

PixelImage RenderTarget::Read() const {
    PixelImage image;
    if (!Valid()) {
        return image;
    }
    image.width = _size.x;
    image.height = _size.y;
    const std::size_t row = static_cast<std::size_t>(_size.x) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(_size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    // Rows are packed without padding, to match the width * 4 bytes computed above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL returns the bottom row first; pictures keep the top row first.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends towards the middle: with height 5, 0 with 4 and 1 with 3, while
    // row 2 stays. Running over the full height would swap everything back.
    for (int y = 0; y < _size.y / 2; ++y) {
        std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = image.rgba.data() + static_cast<std::size_t>(_size.y - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

void RenderTarget::BlitToDefault(glm::ivec2 size) const {
    if (!Valid()) {
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Scales when the two sizes differ. GL allows linear filtering here because only colour is
    // copied, not depth or stencil.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace engine::gles3
