#pragma once
// WebGlContext: the page's canvas with a WebGL 2 context (OpenGL ES 3.0 to the renderer), for the
// browser build.
//
//     auto context = WebGlContext::Create({.canvas = "#canvas", .renderScale = 0.5f});
//     if (!context) { /* no WebGL 2 here: the page says so */ }
//
// The canvas draws at its CSS size x devicePixelRatio x render scale pixels, kept up to date in
// PollEvents (the renderer's BeginFrame), and the browser stretches that picture over the canvas:
// fewer pixels keep the frame rate on phones whose screens have three device pixels per CSS
// pixel. The context has no depth or stencil buffer of its own and no antialiasing (the renderer
// draws into its own framebuffer and copies it to the canvas), and the page's compositor shows
// each frame when the frame's callback returns, so Present does nothing.
//
// WebGlContext DOES NOT: make the canvas or size it in CSS (the page does); exist under node.
#include "engine/render/gles3/GlContext.h"

#include <memory>
#include <string>

namespace engine::gles3 {

struct WebGlOptions {
    std::string canvas = "#canvas"; // CSS selector of the canvas
    float renderScale = 1.0f;       // drawing-buffer pixels per device pixel, 0.1 to 1
};

class WebGlContext final : public GlContext {
public:
    // nullptr, with the reason logged, when the page has no canvas or no WebGL 2.
    static std::unique_ptr<WebGlContext> Create(const WebGlOptions& options);
    ~WebGlContext() override;

    bool MakeCurrent() override;
    glm::ivec2 DrawableSize() const override;
    bool HasWindow() const override { return true; }
    void PollEvents() override; // follows the canvas's CSS size and the device pixel ratio

    float RenderScale() const { return _options.renderScale; }
    // Changes the render scale (clamped to 0.1..1); the canvas follows in the next PollEvents.
    void SetRenderScale(float renderScale);
    double DevicePixelRatio() const;
    // The drawing-buffer size for the canvas's present CSS size.
    glm::ivec2 WantedSize() const;

private:
    explicit WebGlContext(WebGlOptions options) : _options(std::move(options)) {}

    WebGlOptions _options;
    int _context = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    glm::ivec2 _size{0};
};

} // namespace engine::gles3
