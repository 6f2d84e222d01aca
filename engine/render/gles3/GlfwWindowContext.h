#pragma once
// GlfwWindowContext: a desktop window with a GLES 3 context (through EGL), for the app.
//
//     auto window = GlfwWindowContext::Create({.title = "My Game", .width = 540, .height = 960});
//     if (!window) { /* no display: run headless */ }
//     while (!window->ShouldClose()) { window->PollEvents(); engine.Tick(...); }
//
// Trap: GLFW needs a display server (DISPLAY or a Wayland socket); without one Create fails.
// Offscreen pictures use EglOffscreenContext instead. GLFW starts with the first window and
// stays up until the process ends.
//
// GlfwWindowContext DOES NOT read input; the input system reads the window through Handle().
#include "engine/render/gles3/GlContext.h"

#include <memory>
#include <string>

struct GLFWwindow;

namespace engine::gles3 {

struct WindowOptions {
    std::string title = "Window";
    int width = 540; // screen coordinates
    int height = 960;
    bool vsync = true;
    bool resizable = true;
};

class GlfwWindowContext final : public GlContext {
public:
    // nullptr, with the reason logged, when GLFW cannot start or make a GLES 3 window.
    static std::unique_ptr<GlfwWindowContext> Create(const WindowOptions& options = {});
    ~GlfwWindowContext() override;

    bool MakeCurrent() override;
    glm::ivec2 DrawableSize() const override;
    bool HasWindow() const override { return true; }
    void Present() override;
    void PollEvents() override;
    bool ShouldClose() const override;

    GLFWwindow* Handle() const { return _window; }

private:
    GlfwWindowContext() = default;

    GLFWwindow* _window = nullptr;
};

} // namespace engine::gles3
