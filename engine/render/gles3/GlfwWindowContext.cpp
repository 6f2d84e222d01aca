/*
 * Opens a desktop window whose GLES 3 context comes from EGL, and passes the per-frame calls
 * straight on to GLFW. Create does the setup in a fixed order: error callback, library start,
 * hints, window, then context. The result owns its window, and destroying it closes that window
 * but leaves GLFW running.
 */
#include "engine/render/gles3/GlfwWindowContext.h"

#include "engine/base/Log.h"

#include <GLFW/glfw3.h>
#include <fmt/format.h>

namespace engine::gles3 {
namespace {

// GLFW starts with the first window and stays up for the rest of the run: terminating it
// unloads the GL driver, which the next window would load again, and the driver leaves memory
// behind on unload.
bool g_started = false;

void ReportGlfwError(int code, const char* description) {
    Log::Error(fmt::format("window: GLFW error 0x{:x}: {}", code, description ? description : ""));
}

} // namespace

std::unique_ptr<GlfwWindowContext> GlfwWindowContext::Create(const WindowOptions& options) {
    // Installed before glfwInit, which GLFW allows, so a failed start is reported too.
    glfwSetErrorCallback(ReportGlfwError);
    if (!g_started) {
        if (!glfwInit()) {
            Log::Error("window: GLFW could not start (is there a display?)");
            return nullptr;
        }
        // Set only on success, so a later Create tries glfwInit again after a failure.
        g_started = true;
    }
    // Hints outlive the window they were set for, so each Create starts from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
    GLFWwindow* window =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!window) {
        Log::Error("window: no GLES 3 window could be made");
        return nullptr;
    }
    std::unique_ptr<GlfwWindowContext> result(new GlfwWindowContext());
    result->_window = window;
    glfwMakeContextCurrent(window);
    // The interval applies to the current context, so this has to follow glfwMakeContextCurrent.
    glfwSwapInterval(options.vsync ? 1 : 0);
    return result;
}

GlfwWindowContext::~GlfwWindowContext() {
    if (_window) {
        glfwDestroyWindow(_window);
    }
}

bool GlfwWindowContext::MakeCurrent() {
    glfwMakeContextCurrent(_window);
    // glfwMakeContextCurrent returns nothing, so success is read back.
    return glfwGetCurrentContext() == _window;
}

glm::ivec2 GlfwWindowContext::DrawableSize() const {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(_window, &width, &height);
    return {width, height};
}

void GlfwWindowContext::Present() {
    glfwSwapBuffers(_window);
}

void GlfwWindowContext::PollEvents() {
    glfwPollEvents();
}

bool GlfwWindowContext::ShouldClose() const {
    return glfwWindowShouldClose(_window) != 0;
}

} // namespace engine::gles3
