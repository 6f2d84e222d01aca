#pragma once
// EglOffscreenContext: a GLES 3 context with no surface at all, through EGL's surfaceless
// platform (Mesa's software rasteriser on machines without a GPU), for tests, benchmarks and
// screenshots. It needs no display server. Drawing goes into the renderer's own framebuffer.
//
// The size is only what DrawableSize reports: the renderer sizes its framebuffer from it.
#include "engine/render/gles3/GlContext.h"

#include <memory>

namespace engine::gles3 {

class EglOffscreenContext final : public GlContext {
public:
    // nullptr, with the reason logged, when EGL has no surfaceless display or no GLES 3 config.
    static std::unique_ptr<EglOffscreenContext> Create(int width, int height);
    ~EglOffscreenContext() override;

    bool MakeCurrent() override;
    glm::ivec2 DrawableSize() const override { return _size; }
    bool HasWindow() const override { return false; }
    // Changes the reported size (the renderer resizes its framebuffer at the next frame).
    void SetSize(int width, int height);

private:
    EglOffscreenContext() = default;

    void* _display = nullptr; // EGLDisplay
    void* _context = nullptr; // EGLContext
    glm::ivec2 _size{0};
};

} // namespace engine::gles3
