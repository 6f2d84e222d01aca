/*
 * Ties a WebGL 2 context to a canvas and keeps the canvas's drawing buffer at the wanted pixel
 * size. Create makes the context current and polls once, so a size is known before the first
 * frame. After that PollEvents compares WantedSize with the cached size, which is what
 * DrawableSize reports until the next poll.
 */
#include "engine/render/webgl/WebGlContext.h"

#include "engine/base/Log.h"

#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine::gles3 {

namespace {
float CheckedScale(float renderScale) {
    return std::clamp(std::isfinite(renderScale) ? renderScale : 1.0f, 0.1f, 1.0f);
}
} // namespace

void WebGlContext::SetRenderScale(float renderScale) {
    _options.renderScale = CheckedScale(renderScale);
}

std::unique_ptr<WebGlContext> WebGlContext::Create(const WebGlOptions& options) {
    WebGlOptions checked = options;
    checked.renderScale = CheckedScale(options.renderScale);
    std::unique_ptr<WebGlContext> result(new WebGlContext(checked));

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(checked.canvas.c_str(), &attributes);
    // Handles are positive; zero or a negative error code is a failure. _context is still 0 on
    // this path, so the destructor has nothing to destroy.
    if (context <= 0) {
        Log::Error(fmt::format("webgl: no WebGL 2 context on {} (error {})", checked.canvas,
                               static_cast<int>(context)));
        return nullptr;
    }
    result->_context = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    result->PollEvents();
    return result;
}

WebGlContext::~WebGlContext() {
    if (_context > 0) {
        emscripten_webgl_destroy_context(_context);
    }
}

bool WebGlContext::MakeCurrent() {
    if (emscripten_webgl_get_current_context() == _context) {
        return true;
    }
    return emscripten_webgl_make_context_current(_context) == EMSCRIPTEN_RESULT_SUCCESS;
}

double WebGlContext::DevicePixelRatio() const {
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1.0;
}

// A canvas 390 CSS pixels wide at ratio 3 and scale 0.5 gives 390 * 1.5 = 585. The floor of 1
// keeps a collapsed or hidden canvas from asking for an empty drawing buffer.
glm::ivec2 WebGlContext::WantedSize() const {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(_options.canvas.c_str(), &cssWidth, &cssHeight);
    const double scale = DevicePixelRatio() * _options.renderScale;
    return {std::max(1, static_cast<int>(std::lround(cssWidth * scale))),
            std::max(1, static_cast<int>(std::lround(cssHeight * scale)))};
}

glm::ivec2 WebGlContext::DrawableSize() const {
    return _size;
}

void WebGlContext::PollEvents() {
    const glm::ivec2 wanted = WantedSize();
    // Setting a canvas's size clears it and reallocates its buffer even when the numbers are the
    // same, so it is done only on a change. _size starts at 0 and WantedSize is at least 1, so the
    // first poll always sets it.
    if (wanted != _size) {
        emscripten_set_canvas_element_size(_options.canvas.c_str(), wanted.x, wanted.y);
        _size = wanted;
    }
}

} // namespace engine::gles3
