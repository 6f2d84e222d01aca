/*
 * Turns GLFW callbacks into events in the input system's queue. The constructor stores this object
 * in the window's user pointer; the mouse button, cursor, key and focus callbacks fetch it from
 * there and call the matching On... handler. The button and key handlers compare each action with
 * the held state they keep, so a down is queued only for something not held and an up only for
 * something held. OnFocusLost reads that same state to end whatever is still held, then clears it.
 */
#include "engine/input/glfw/GlfwInput.h"

#include "engine/input/InputSystem.h"

#include <GLFW/glfw3.h>

namespace engine {
namespace {

// Null once the destructor has cleared the pointer, which is why each callback tests the result.
// The window has one such slot, so nothing else may store its own pointer there while this object
// lives.
GlfwInput* FromWindow(GLFWwindow* window) {
    return static_cast<GlfwInput*>(glfwGetWindowUserPointer(window));
}

} // namespace

KeyCode KeyFromGlfw(int glfwKey) {
    // Letters, digits and F keys are mapped by distance, which needs both enums to list them
    // consecutively in the same order: GLFW_KEY_C is 2 past GLFW_KEY_A, so it becomes A + 2 =
    // KeyCode::C.
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (glfwKey - GLFW_KEY_A));
    }
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (glfwKey - GLFW_KEY_0));
    }
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (glfwKey - GLFW_KEY_F1));
    }
    switch (glfwKey) {
    case GLFW_KEY_UP:
        return KeyCode::UpArrow;
    case GLFW_KEY_DOWN:
        return KeyCode::DownArrow;
    case GLFW_KEY_LEFT:
        return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT:
        return KeyCode::RightArrow;
    case GLFW_KEY_SPACE:
        return KeyCode::Space;
    case GLFW_KEY_ENTER:
        return KeyCode::Return;
    // Both Enter keys map to Return and so share one held flag in OnKey.
    case GLFW_KEY_KP_ENTER:
        return KeyCode::Return;
    case GLFW_KEY_ESCAPE:
        return KeyCode::Escape;
    case GLFW_KEY_BACKSPACE:
        return KeyCode::Backspace;
    case GLFW_KEY_TAB:
        return KeyCode::Tab;
    case GLFW_KEY_DELETE:
        return KeyCode::Delete;
    case GLFW_KEY_LEFT_SHIFT:
        return KeyCode::LeftShift;
    case GLFW_KEY_RIGHT_SHIFT:
        return KeyCode::RightShift;
    case GLFW_KEY_LEFT_CONTROL:
        return KeyCode::LeftControl;
    case GLFW_KEY_RIGHT_CONTROL:
        return KeyCode::RightControl;
    case GLFW_KEY_LEFT_ALT:
        return KeyCode::LeftAlt;
    case GLFW_KEY_RIGHT_ALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

glm::vec2 WindowToScreen(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    // A window without area would make the scale below divide by zero.
    if (windowSize.x <= 0 || windowSize.y <= 0) {
        return glm::vec2(0.0f);
    }
    // With an 800x600 window and a 1600x1200 framebuffer the scale is 2, so cursor (100, 50)
    // becomes (200, 1200 - 100) = (200, 1100).
    const glm::dvec2 scale = glm::dvec2(framebufferSize) / glm::dvec2(windowSize);
    return {static_cast<float>(cursor.x * scale.x),
            static_cast<float>(static_cast<double>(framebufferSize.y) - cursor.y * scale.y)};
}

GlfwInput::GlfwInput(InputSystem& input, GLFWwindow* window) : _input(input), _window(window) {
    _input.AddBackend(*this);
    // Registration comes before this return, so the destructor's RemoveBackend has a match with or
    // without a window.
    if (!_window) {
        return;
    }
    // GLFW takes plain function pointers, so the lambdas can capture nothing and find this object
    // through the user pointer.
    glfwSetWindowUserPointer(_window, this);
    glfwSetMouseButtonCallback(_window, [](GLFWwindow* w, int button, int action, int) {
        if (GlfwInput* self = FromWindow(w)) {
            self->OnMouseButton(button, action, self->CursorOnScreen());
        }
    });
    // The coordinates passed in are ignored; CursorOnScreen reads the cursor again, so moves and
    // clicks share one conversion.
    glfwSetCursorPosCallback(_window, [](GLFWwindow* w, double, double) {
        if (GlfwInput* self = FromWindow(w)) {
            self->OnCursor(self->CursorOnScreen());
        }
    });
    glfwSetKeyCallback(_window, [](GLFWwindow* w, int key, int, int action, int) {
        if (GlfwInput* self = FromWindow(w)) {
            self->OnKey(key, action);
        }
    });
    glfwSetWindowFocusCallback(_window, [](GLFWwindow* w, int focused) {
        if (GlfwInput* self = FromWindow(w); self && !focused) {
            self->OnFocusLost();
        }
    });
}

GlfwInput::~GlfwInput() {
    // The callbacks must go before the object does, or the next glfwPollEvents would call into
    // freed memory. The window must still exist here.
    if (_window) {
        glfwSetMouseButtonCallback(_window, nullptr);
        glfwSetCursorPosCallback(_window, nullptr);
        glfwSetKeyCallback(_window, nullptr);
        glfwSetWindowFocusCallback(_window, nullptr);
        glfwSetWindowUserPointer(_window, nullptr);
    }
    _input.RemoveBackend(*this);
}

void GlfwInput::Poll(InputSystem&) {
    // Everything is queued from the window's callbacks as it arrives.
}

// Needs a window. Both sizes are read on each call because a resize or a move to another monitor
// can change their ratio.
glm::vec2 GlfwInput::CursorOnScreen() const {
    glm::dvec2 cursor{0.0};
    glm::ivec2 windowSize{0}, framebufferSize{0};
    glfwGetCursorPos(_window, &cursor.x, &cursor.y);
    glfwGetWindowSize(_window, &windowSize.x, &windowSize.y);
    glfwGetFramebufferSize(_window, &framebufferSize.x, &framebufferSize.y);
    return WindowToScreen(cursor, windowSize, framebufferSize);
}

void GlfwInput::OnMouseButton(int glfwButton, int action, glm::vec2 position) {
    // Also keeps the shift below within the tracked bits.
    if (glfwButton < 0 || glfwButton >= MouseButton::COUNT) {
        return;
    }
    // Remembered so that OnCursor can drop a move to the same spot and OnFocusLost has a position
    // for its releases.
    _cursor = position;
    const int bit = 1 << glfwButton;
    if (action == GLFW_PRESS && !(_buttonsHeld & bit)) {
        _buttonsHeld |= bit;
        _input.QueueMouseDown(glfwButton, position);
        if (glfwButton == MouseButton::LEFT) {
            _fingerDown = true;
            _input.QueueTouchDown(0, position);
        }
    } else if (action == GLFW_RELEASE && (_buttonsHeld & bit)) {
        _buttonsHeld &= ~bit;
        _input.QueueMouseUp(glfwButton, position);
        if (glfwButton == MouseButton::LEFT && _fingerDown) {
            _fingerDown = false;
            _input.QueueTouchUp(0, position);
        }
    }
}

void GlfwInput::OnCursor(glm::vec2 position) {
    if (position == _cursor) {
        return;
    }
    _cursor = position;
    _input.QueueMouseMove(position);
    if (_fingerDown) {
        _input.QueueTouchMove(0, position);
    }
}

void GlfwInput::OnKey(int glfwKey, int action) {
    const KeyCode key = KeyFromGlfw(glfwKey);
    if (key == KeyCode::None) {
        return;
    }
    const auto index = static_cast<std::size_t>(key);
    // GLFW_REPEAT matches neither branch, so a key held down queues a single KeyDown.
    if (action == GLFW_PRESS && !_keysHeld.test(index)) {
        _keysHeld.set(index);
        _input.QueueKeyDown(key);
    } else if (action == GLFW_RELEASE && _keysHeld.test(index)) {
        _keysHeld.reset(index);
        _input.QueueKeyUp(key);
    }
}

// GLFW sends its own releases for held keys and buttons after this callback. The state is cleared
// by then, so the handlers ignore them and no up is queued twice.
void GlfwInput::OnFocusLost() {
    if (_fingerDown) {
        _fingerDown = false;
        _input.QueueTouchCancel(0);
    }
    for (int button = 0; button < MouseButton::COUNT; ++button) {
        if (_buttonsHeld & (1 << button)) {
            _input.QueueMouseUp(button, _cursor);
        }
    }
    _buttonsHeld = 0;
    for (std::size_t index = 0; index < _keysHeld.size(); ++index) {
        if (_keysHeld.test(index)) {
            _input.QueueKeyUp(static_cast<KeyCode>(index));
        }
    }
    _keysHeld.reset();
}

} // namespace engine
