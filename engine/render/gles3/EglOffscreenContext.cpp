#include "engine/render/gles3/EglOffscreenContext.h"

#include "engine/base/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace engine::gles3 {
namespace {

// EGL hands out one display per platform and process, shared by every context on it. It stays
// initialised for the rest of the run once opened: terminating it unloads the software driver,
// which the next context would load again (slow), and the driver leaves memory behind on unload.

// The surfaceless platform is reached through the platform-display extension when the client
// library offers it; otherwise the default display is tried (EGL_PLATFORM=surfaceless in the
// environment makes that one surfaceless too).
EGLDisplay OpenSurfacelessDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY) {
                return display;
            }
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::Create(int width, int height) {
    EGLDisplay display = OpenSurfacelessDisplay();
    if (display == EGL_NO_DISPLAY) {
        Log::Error("offscreen GL: no EGL display");
        return nullptr;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        Log::Error(fmt::format("offscreen GL: eglInitialize failed (0x{:x})", eglGetError()));
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       0,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1) {
        Log::Error("offscreen GL: no EGL config with OpenGL ES 3");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Log::Error("offscreen GL: eglBindAPI(EGL_OPENGL_ES_API) failed");
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        Log::Error(fmt::format("offscreen GL: eglCreateContext failed (0x{:x})", eglGetError()));
        return nullptr;
    }
    std::unique_ptr<EglOffscreenContext> result(new EglOffscreenContext());
    result->_display = display;
    result->_context = context;
    result->SetSize(width, height);
    if (!result->MakeCurrent()) {
        Log::Error(fmt::format("offscreen GL: eglMakeCurrent failed (0x{:x})", eglGetError()));
        return nullptr;
    }
    return result;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (_display) {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_context) {
            eglDestroyContext(_display, _context);
        }
    }
}

bool EglOffscreenContext::MakeCurrent() {
    return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE;
}

void EglOffscreenContext::SetSize(int width, int height) {
    _size = {std::max(width, 1), std::max(height, 1)};
}

} // namespace engine::gles3
