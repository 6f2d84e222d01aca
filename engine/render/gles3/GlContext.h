#pragma once
// GlContext: an OpenGL ES 3 context the renderer draws with, behind one seam so the renderer
// never knows whether it draws into a desktop window or into memory for tests and screenshots.
//
//     auto context = EglOffscreenContext::Create(540, 960);   // no display server needed
//     auto window = GlfwWindowContext::Create({.title = "My Game"});
//
// Both makers return nullptr (after logging why) when the platform cannot give a context, so a
// caller decides whether to run headless instead.
//
// GlContext DOES NOT own a framebuffer for offscreen drawing; the renderer keeps its own
// (RenderTarget.h) and copies it to the window's framebuffer when there is one.
#include <glm/glm.hpp>

namespace engine::gles3 {

class GlContext {
public:
    virtual ~GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Makes the context current on the calling thread; false when the platform refuses.
    virtual bool MakeCurrent() = 0;
    // The size in pixels of what is drawn: the window's framebuffer, or the offscreen size.
    virtual glm::ivec2 DrawableSize() const = 0;
    // True when framebuffer 0 is a visible surface that Present shows.
    virtual bool HasWindow() const = 0;
    // Shows the finished frame (window contexts swap buffers; offscreen does nothing).
    virtual void Present() {}
    // Window events (resize, close); offscreen contexts have none.
    virtual void PollEvents() {}
    virtual bool ShouldClose() const { return false; }

protected:
    GlContext() = default;
};

} // namespace engine::gles3
