#pragma once
// PageInput: the page's touches, mouse and keyboard as input events, for the browser build.
//
//     engine::PageInput pageInput(input, "#canvas");   // registers with the input system
//
// Every finger on the canvas is a touch of its own with its phases (the browser's touch
// identifiers become the small finger numbers 0, 1, 2, ... in the order the fingers went down,
// and a lifted finger's number is free again). The handlers take the events from the browser
// (no page scroll, no zoom, no synthetic mouse events after a touch); the page also sets
// `touch-action: none` on the canvas. A mouse's left button is finger 0 as on the desktop, for
// playing in a desktop browser. Keys come from the whole window. When the window loses focus,
// touches end as cancelled and held keys are released, so nothing stays stuck.
//
// Positions are CSS pixels on the canvas converted to its drawing-buffer pixels with the origin
// at the bottom left (as engine::Screen and touches count them): the canvas may draw at fewer
// pixels than the screen shows.
//
// PageInput DOES NOT: read wheels, text input or gamepads; outlive its input system.
#include "engine/input/InputBackend.h"
#include "engine/input/KeyCode.h"

#include <glm/glm.hpp>

#include <array>
#include <bitset>
#include <string>
#include <string_view>

namespace engine {

// Our key for a KeyboardEvent.code ("KeyA", "Digit1", "ArrowUp", "F1", ...); KeyCode::None for
// keys the game does not read.
KeyCode KeyFromCode(std::string_view code);
// A position in CSS pixels from the canvas's top left as drawing-buffer pixels from its bottom
// left, for a canvas shown `cssSize` big that draws `bufferSize` pixels.
glm::vec2 CssToScreen(glm::vec2 css, glm::vec2 cssSize, glm::ivec2 bufferSize);

class PageInput final : public InputBackend {
public:
    static constexpr int MAX_FINGERS = 10;

    PageInput(InputSystem& input, std::string canvasSelector);
    ~PageInput() override; // removes its handlers and leaves the input system

    void Poll(InputSystem& input) override;

    // What the handlers do; positions are CSS pixels from the canvas's top left.
    void OnTouch(int eventType, long identifier, glm::vec2 css);
    void OnMouseButton(bool down, int button, glm::vec2 css);
    void OnMouseMove(glm::vec2 css);
    void OnKey(bool down, std::string_view code);
    void OnFocusLost();

private:
    glm::vec2 ToScreen(glm::vec2 css) const;
    int FingerOf(long identifier) const; // -1: not down

    InputSystem& _input;
    std::string _canvas;
    std::array<long, MAX_FINGERS> _identifiers{};
    std::bitset<MAX_FINGERS> _fingersDown;
    bool _mouseFinger = false; // the left button, as finger 0
    std::bitset<static_cast<std::size_t>(KeyCode::Count)> _keysHeld;
};

} // namespace engine
