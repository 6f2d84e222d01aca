#pragma once
// GlfwInput: a desktop window's mouse and keyboard as input events. The left mouse button is
// also the first finger (finger 0), so the game, which reads touches, plays with the mouse.
//
//     auto window = engine::gles3::GlfwWindowContext::Create();
//     engine::GlfwInput glfwInput(input, window->Handle()); // registers with the input system
//
// The window's callbacks queue events as GLFW reports them (during glfwPollEvents, which the
// renderer's BeginFrame calls before the input system's), so a click shorter than a frame is
// still seen. Positions are the window's cursor converted to framebuffer pixels with the origin
// at the bottom left (as engine::Screen and touches count them). When the window loses focus,
// a held button ends as a cancelled touch and held keys are released, so nothing stays stuck.
//
// Without a window (nullptr) nothing is hooked up and the On... handlers can be called directly.
//
// GlfwInput DOES NOT: read scroll wheels, text input or gamepads; emulate more than one finger;
// outlive its window or input system; take over a window another GlfwInput already has.
#include "engine/input/InputBackend.h"
#include "engine/input/KeyCode.h"

#include <glm/glm.hpp>

#include <bitset>

struct GLFWwindow;

namespace engine {

// Our key for a GLFW key code; KeyCode::None for keys the game does not read.
KeyCode KeyFromGlfw(int glfwKey);
// A cursor position in window coordinates (origin top left, y down) as framebuffer pixels with
// the origin at the bottom left; the window and framebuffer sizes differ on dense screens.
glm::vec2 WindowToScreen(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

class GlfwInput final : public InputBackend {
public:
    GlfwInput(InputSystem& input, GLFWwindow* window);
    ~GlfwInput() override; // unhooks the window's callbacks and leaves the input system

    void Poll(InputSystem& input) override;

    // What the callbacks do, in screen pixels (origin bottom left); `action` is GLFW's
    // GLFW_PRESS / GLFW_RELEASE / GLFW_REPEAT.
    void OnMouseButton(int glfwButton, int action, glm::vec2 position);
    void OnCursor(glm::vec2 position);
    void OnKey(int glfwKey, int action);
    void OnFocusLost();

private:
    glm::vec2 CursorOnScreen() const;

    InputSystem& _input;
    GLFWwindow* _window = nullptr;
    bool _fingerDown = false; // the left button, as finger 0
    glm::vec2 _cursor{0.0f};
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> _keysHeld;
    int _buttonsHeld = 0; // a bit per mouse button
};

} // namespace engine
