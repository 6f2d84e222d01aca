/*
 * Turns browser events into events in the input system's queue. The constructor registers free
 * functions as handlers, with this object as their user data, and they unpack each browser event
 * and call the matching On... method. Those methods convert positions through ToScreen, keep track
 * of which fingers and keys are down, and queue the result. Finger 0 is shared between real
 * touches and the left mouse button, so OnTouch and OnMouseButton each check that the other does
 * not hold it.
 */
#include "engine/input/web/PageInput.h"

#include "engine/input/InputSystem.h"

#include <emscripten/html5.h>

#include <cstring>

namespace engine {
namespace {

PageInput* Self(void* userData) {
    return static_cast<PageInput*>(userData);
}

// A touch event lists the other active touches as well as those it is about; isChanged picks out
// the latter. With two fingers down and one moving, OnTouch runs once.
EM_BOOL OnTouchEvent(int eventType, const EmscriptenTouchEvent* event, void* userData) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (touch.isChanged) {
            Self(userData)->OnTouch(eventType, touch.identifier,
                                    {static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)});
        }
    }
    return EM_TRUE; // no scrolling, no zoom, no mouse events made up from the touch
}

// Returning EM_TRUE makes Emscripten prevent the browser's default action; moves return EM_FALSE
// and leave it alone.
EM_BOOL OnMouseEvent(int eventType, const EmscriptenMouseEvent* event, void* userData) {
    const glm::vec2 css{static_cast<float>(event->targetX), static_cast<float>(event->targetY)};
    switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        Self(userData)->OnMouseButton(true, event->button, css);
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        Self(userData)->OnMouseButton(false, event->button, css);
        return EM_TRUE;
    default:
        Self(userData)->OnMouseMove(css);
        return EM_FALSE;
    }
}

EM_BOOL OnKeyEvent(int eventType, const EmscriptenKeyboardEvent* event, void* userData) {
    const KeyCode key = KeyFromCode(event->code);
    // OnKey does not test for None itself, so unmapped keys have to stop here.
    if (key == KeyCode::None) {
        return EM_FALSE; // the browser's own keys keep working
    }
    // Registered for keydown and keyup alone, so whatever is not a keydown is a release.
    Self(userData)->OnKey(eventType == EMSCRIPTEN_EVENT_KEYDOWN, event->code);
    return EM_TRUE;
}

EM_BOOL OnBlurEvent(int, const EmscriptenFocusEvent*, void* userData) {
    Self(userData)->OnFocusLost();
    return EM_FALSE;
}

// A key whose code follows no pattern that KeyFromCode can compute; the text must match the
// browser's exactly, case included.
struct Named {
    const char* code;
    KeyCode key;
};
constexpr Named NAMED_KEYS[] = {
    {"ArrowUp", KeyCode::UpArrow},
    {"ArrowDown", KeyCode::DownArrow},
    {"ArrowLeft", KeyCode::LeftArrow},
    {"ArrowRight", KeyCode::RightArrow},
    {"Space", KeyCode::Space},
    {"Enter", KeyCode::Return},
    {"NumpadEnter", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Delete", KeyCode::Delete},
    {"ShiftLeft", KeyCode::LeftShift},
    {"ShiftRight", KeyCode::RightShift},
    {"ControlLeft", KeyCode::LeftControl},
    {"ControlRight", KeyCode::RightControl},
    {"AltLeft", KeyCode::LeftAlt},
    {"AltRight", KeyCode::RightAlt},
};

// Does no range check: callers pass offsets already tested, and the enum must keep its letters,
// digits and F keys consecutive.
KeyCode Offset(KeyCode first, int offset) {
    return static_cast<KeyCode>(static_cast<int>(first) + offset);
}

} // namespace

KeyCode KeyFromCode(std::string_view code) {
    // The size is tested first, so code[3] exists. "KeyC" gives 'C' - 'A' = 2, hence KeyCode::C.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        return Offset(KeyCode::A, code[3] - 'A');
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        return Offset(KeyCode::Alpha0, code[5] - '0');
    }
    // Reads the digits after the F: "F12" gives 1, then 1 * 10 + 2 = 12, hence F1 + 11. "F13" is
    // out of range and becomes None, and a lone "F" is too short to enter here.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') {
                return KeyCode::None;
            }
            n = n * 10 + (c - '0');
        }
        return n >= 1 && n <= 12 ? Offset(KeyCode::F1, n - 1) : KeyCode::None;
    }
    for (const Named& named : NAMED_KEYS) {
        if (code == named.code) {
            return named.key;
        }
    }
    return KeyCode::None;
}

glm::vec2 CssToScreen(glm::vec2 css, glm::vec2 cssSize, glm::ivec2 bufferSize) {
    // A canvas with no layout size, such as a hidden one, would divide by zero below.
    if (cssSize.x <= 0.0f || cssSize.y <= 0.0f) {
        return glm::vec2(0.0f);
    }
    // A canvas shown at 400x800 CSS pixels that draws 200x400 has scale 0.5, so css (100, 200)
    // becomes (50, 400 - 100) = (50, 300).
    const glm::vec2 scale = glm::vec2(bufferSize) / cssSize;
    return {css.x * scale.x, static_cast<float>(bufferSize.y) - css.y * scale.y};
}

// The handlers hold the raw address of this object until the destructor removes them, so it must
// stay where it was built. The selector is kept because ToScreen and the destructor look the
// canvas up again.
PageInput::PageInput(InputSystem& input, std::string canvasSelector)
    : _input(input), _canvas(std::move(canvasSelector)) {
    _input.AddBackend(*this);
    const char* canvas = _canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouchEvent);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouchEvent);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouseEvent);
    // Listens on the window, not the canvas, so a button pressed on the canvas and let go outside
    // it still gets its release.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouseEvent);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouseEvent);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyEvent);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlurEvent);
}

// A null callback removes a handler. Targets and event kinds must mirror the constructor's: one
// left behind would call into a destroyed object.
PageInput::~PageInput() {
    const char* canvas = _canvas.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    _input.RemoveBackend(*this);
}

void PageInput::Poll(InputSystem&) {
    // Everything is queued from the page's handlers as it arrives, between frames.
}

// Both sizes are asked for on each call, so a resized page or a changed drawing buffer takes
// effect with the next event.
glm::vec2 PageInput::ToScreen(glm::vec2 css) const {
    double cssWidth = 0, cssHeight = 0;
    int width = 0, height = 0;
    emscripten_get_element_css_size(_canvas.c_str(), &cssWidth, &cssHeight);
    emscripten_get_canvas_element_size(_canvas.c_str(), &width, &height);
    return CssToScreen(css, {static_cast<float>(cssWidth), static_cast<float>(cssHeight)}, {width, height});
}

// Tests the down bit first because _identifiers keeps old values after a finger lifts and starts
// out as zeros, which can be a real identifier.
int PageInput::FingerOf(long identifier) const {
    for (int finger = 0; finger < MAX_FINGERS; ++finger) {
        if (_fingersDown.test(static_cast<std::size_t>(finger)) &&
            _identifiers[static_cast<std::size_t>(finger)] == identifier) {
            return finger;
        }
    }
    return -1;
}

void PageInput::OnTouch(int eventType, long identifier, glm::vec2 css) {
    const glm::vec2 position = ToScreen(css);
    int finger = FingerOf(identifier);
    switch (eventType) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
        // This identifier already has a finger; a second down for it is dropped.
        if (finger >= 0) {
            return;
        }
        // The lowest free number; finger 0 may be the mouse's.
        for (int f = 0; f < MAX_FINGERS && finger < 0; ++f) {
            // While the mouse holds finger 0, the first touch becomes finger 1. The loop ends at
            // the first match, once finger is no longer negative.
            if (!_fingersDown.test(static_cast<std::size_t>(f)) && !(f == 0 && _mouseFinger)) {
                finger = f;
            }
        }
        if (finger < 0) {
            return; // more fingers than anyone plays with
        }
        _fingersDown.set(static_cast<std::size_t>(finger));
        _identifiers[static_cast<std::size_t>(finger)] = identifier;
        _input.QueueTouchDown(finger, position);
        return;
    case EMSCRIPTEN_EVENT_TOUCHMOVE:
        // Touches that got no number, or were cancelled by OnFocusLost, have finger -1 and their
        // moves are dropped.
        if (finger >= 0) {
            _input.QueueTouchMove(finger, position);
        }
        return;
    case EMSCRIPTEN_EVENT_TOUCHEND:
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
        if (finger < 0) {
            return;
        }
        // Frees the number at once. A new touch may reuse it before the next frame; its down is
        // then queued behind this end, so the order per finger holds.
        _fingersDown.reset(static_cast<std::size_t>(finger));
        if (eventType == EMSCRIPTEN_EVENT_TOUCHEND) {
            _input.QueueTouchUp(finger, position);
        } else {
            _input.QueueTouchCancel(finger);
        }
        return;
    default:
        return;
    }
}

void PageInput::OnMouseButton(bool down, int button, glm::vec2 css) {
    if (button < 0 || button >= MouseButton::COUNT) {
        return;
    }
    const glm::vec2 position = ToScreen(css);
    if (down) {
        _input.QueueMouseDown(button, position);
        // If a touch already holds finger 0, the click stays a mouse event and starts no second
        // touch with that number.
        if (button == MouseButton::LEFT && !_mouseFinger && !_fingersDown.test(0)) {
            _mouseFinger = true;
            _input.QueueTouchDown(0, position);
        }
    } else {
        _input.QueueMouseUp(button, position);
        // False when the press started no touch, so no TouchUp is queued without its TouchDown.
        if (button == MouseButton::LEFT && _mouseFinger) {
            _mouseFinger = false;
            _input.QueueTouchUp(0, position);
        }
    }
}

void PageInput::OnMouseMove(glm::vec2 css) {
    const glm::vec2 position = ToScreen(css);
    _input.QueueMouseMove(position);
    // The finger follows the mouse only between the press that started it and its release; at
    // other times only the mouse moves.
    if (_mouseFinger) {
        _input.QueueTouchMove(0, position);
    }
}

void PageInput::OnKey(bool down, std::string_view code) {
    const KeyCode key = KeyFromCode(code);
    const auto index = static_cast<std::size_t>(key);
    // Browsers repeat keydown while a key is held; only the first one finds the bit clear and is
    // queued.
    if (down && !_keysHeld.test(index)) {
        _keysHeld.set(index);
        _input.QueueKeyDown(key);
    } else if (!down && _keysHeld.test(index)) {
        _keysHeld.reset(index);
        _input.QueueKeyUp(key);
    }
}

// Clearing the finger and key state here means that a touchend or keyup arriving later finds
// nothing held and queues nothing.
void PageInput::OnFocusLost() {
    for (int finger = 0; finger < MAX_FINGERS; ++finger) {
        if (_fingersDown.test(static_cast<std::size_t>(finger))) {
            _input.QueueTouchCancel(finger);
        }
    }
    _fingersDown.reset();
    // Finger 0 is never both a touch and the mouse's, so it is cancelled at most once across the
    // loop above and this step.
    if (_mouseFinger) {
        _mouseFinger = false;
        _input.QueueTouchCancel(0);
    }
    // The bit index is the KeyCode value itself, so it casts straight back.
    for (std::size_t index = 0; index < _keysHeld.size(); ++index) {
        if (_keysHeld.test(index)) {
            _input.QueueKeyUp(static_cast<KeyCode>(index));
        }
    }
    _keysHeld.reset();
}

} // namespace engine
