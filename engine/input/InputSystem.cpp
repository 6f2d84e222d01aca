/*
 * Collects input events in a queue and turns them into one consistent state per frame. The Queue
 * functions only append; BeginFrame polls the back ends, clears last frame's transitions and feeds
 * the queue to Apply, which changes the touch, button and key state that the queries read. A
 * finger, key or button makes at most one down or up transition per frame, so a quick tap is
 * spread over several frames instead of being lost. Events that cannot be applied yet stay queued
 * in order.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Screen.h"
#include "engine/input/InputBackend.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {
InputSystem* g_current = nullptr;

// Call only after ValidKey has accepted the key, since the result is used directly as an index.
std::size_t KeyIndex(KeyCode key) {
    return static_cast<std::size_t>(key);
}
bool ValidKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}
bool ValidButton(int button) {
    return button >= 0 && button < MouseButton::COUNT;
}
} // namespace

// The newest system becomes current and remembers the one it displaced, so systems can nest. The
// reserves spare the usual frame from allocating; the vectors can still grow past them.
InputSystem::InputSystem() : _previous(std::exchange(g_current, this)) {
    _queue.reserve(64);
    _blocked.reserve(16);
    _touches.reserve(10);
    _touchChanged.reserve(10);
}

InputSystem::~InputSystem() {
    if (g_current == this) {
        g_current = _previous;
    }
}

InputSystem* InputSystem::Current() {
    return g_current;
}

// Keeps a bare pointer, so the back end must be removed before it is destroyed. Adding it twice
// has no effect, which keeps it from being polled twice a frame.
void InputSystem::AddBackend(InputBackend& backend) {
    if (std::find(_backends.begin(), _backends.end(), &backend) == _backends.end()) {
        _backends.push_back(&backend);
    }
}

void InputSystem::RemoveBackend(InputBackend& backend) {
    _backends.erase(std::remove(_backends.begin(), _backends.end(), &backend), _backends.end());
}

void InputSystem::Queue(const InputEvent& event) {
    _queue.push_back(event);
}

void InputSystem::QueueTouchDown(int finger, glm::vec2 position) {
    Queue({InputEvent::Type::TouchDown, finger, position});
}
void InputSystem::QueueTouchMove(int finger, glm::vec2 position) {
    Queue({InputEvent::Type::TouchMove, finger, position});
}
void InputSystem::QueueTouchUp(int finger, glm::vec2 position) {
    Queue({InputEvent::Type::TouchUp, finger, position});
}
void InputSystem::QueueTouchCancel(int finger) {
    Queue({InputEvent::Type::TouchCancel, finger, {}});
}
void InputSystem::QueueMouseDown(int button, glm::vec2 position) {
    Queue({InputEvent::Type::MouseDown, button, position});
}
void InputSystem::QueueMouseUp(int button, glm::vec2 position) {
    Queue({InputEvent::Type::MouseUp, button, position});
}
void InputSystem::QueueMouseMove(glm::vec2 position) {
    Queue({InputEvent::Type::MouseMove, 0, position});
}
void InputSystem::QueueKeyDown(KeyCode key) {
    Queue({InputEvent::Type::KeyDown, static_cast<int>(key), {}});
}
void InputSystem::QueueKeyUp(KeyCode key) {
    Queue({InputEvent::Type::KeyUp, static_cast<int>(key), {}});
}
void InputSystem::QueueScreenSize(int width, int height, float dpi) {
    InputEvent e;
    e.type = InputEvent::Type::ScreenSize;
    e.width = width;
    e.height = height;
    e.dpi = dpi;
    Queue(e);
}

void InputSystem::BeginFrame() {
    // Polling comes first so that what a back end queues here is already part of this frame. Poll
    // must not add or remove back ends, as that would invalidate this loop.
    for (InputBackend* backend : _backends) {
        backend->Poll(*this);
    }
    // Last frame's ended touches go; the rest stand still until an event says otherwise.
    std::size_t kept = 0;
    // Compacts in place: kept never passes i, so no unread touch is overwritten, and the surviving
    // touches keep their order.
    for (std::size_t i = 0; i < _touches.size(); ++i) {
        const TouchPhase phase = _touches[i].phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            continue;
        }
        _touches[kept] = _touches[i];
        _touches[kept].phase = TouchPhase::Stationary;
        _touches[kept].deltaPosition = glm::vec2(0.0f);
        ++kept;
    }
    _touches.resize(kept);
    // Runs parallel to _touches, one flag per touch, set once that touch has begun or ended in
    // this frame.
    _touchChanged.assign(kept, 0);
    _keysDown.reset();
    _keysUp.reset();
    _buttonsDown.reset();
    _buttonsUp.reset();

    // An event that must wait holds back the later events of its own finger, key or mouse, so
    // each keeps its order; the others go on.
    _blocked.clear();
    // Waiting events are packed at the front of the queue. With finger 0 down, up, down and finger
    // 1 down queued, the first and last apply now and two wait; the next frame applies the up, and
    // the one after it the second down.
    std::size_t waiting = 0;
    for (std::size_t i = 0; i < _queue.size(); ++i) {
        const InputEvent e = _queue[i];
        const std::uint64_t source = SourceOf(e);
        const bool blocked = std::find(_blocked.begin(), _blocked.end(), source) != _blocked.end();
        if (blocked || !Apply(e)) {
            if (!blocked) {
                _blocked.push_back(source);
            }
            _queue[waiting++] = e;
        }
    }
    _queue.resize(waiting);
}

// Builds the key that decides which events hold each other back: the kind in the upper 32 bits,
// the finger or key number in the lower. Touch 5 and key 5 therefore stay apart.
std::uint64_t InputSystem::SourceOf(const InputEvent& e) {
    using Type = InputEvent::Type;
    std::uint64_t kind = 0;
    switch (e.type) {
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
    case Type::TouchCancel:
        kind = 1;
        break;
    case Type::MouseDown:
    case Type::MouseUp:
    case Type::MouseMove:
        return 2ull << 32; // the mouse is one source: its moves keep their place among its clicks
    case Type::KeyDown:
    case Type::KeyUp:
        kind = 3;
        break;
    case Type::ScreenSize:
        kind = 4;
        break;
    }
    // The cast to 32 bits stops a negative id from sign-extending over the kind.
    return kind << 32 | static_cast<std::uint32_t>(e.id);
}

// Returns null and leaves index untouched when the finger is not listed. A touch that ended in
// this frame is still found. The pointer is good only until _touches next grows or shrinks.
Touch* InputSystem::FindTouch(int finger, std::size_t* index) {
    for (std::size_t i = 0; i < _touches.size(); ++i) {
        if (_touches[i].fingerId == finger) {
            if (index) {
                *index = i;
            }
            return &_touches[i];
        }
    }
    return nullptr;
}

// Returns false when the event must wait for a later frame; true means it is finished with,
// including when it was ignored.
bool InputSystem::Apply(const InputEvent& e) {
    using Type = InputEvent::Type;
    switch (e.type) {
    case Type::TouchDown: {
        std::size_t i = 0;
        if (FindTouch(e.id, &i)) {
            if (_touchChanged[i]) {
                return false; // lifted in this frame: the new touch begins in the next
            }
            return true; // already down
        }
        _touches.push_back({e.id, e.position, glm::vec2(0.0f), TouchPhase::Began});
        _touchChanged.push_back(1);
        return true;
    }
    case Type::TouchMove: {
        std::size_t i = 0;
        Touch* t = FindTouch(e.id, &i);
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            return true; // no such finger down: nothing to move
        }
        if (e.position != t->position) {
            // A touch that began in this frame stays Began with a zero delta and just takes the
            // new position. Otherwise moves add up: from x 10 to 14 to 20 gives a delta of 10.
            if (t->phase != TouchPhase::Began) {
                t->deltaPosition += e.position - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = e.position;
        }
        return true;
    }
    case Type::TouchUp:
    case Type::TouchCancel: {
        std::size_t i = 0;
        Touch* t = FindTouch(e.id, &i);
        if (!t) {
            return true;
        }
        // Waiting here lets game code see Began for a whole frame before Ended, even if both
        // events arrived together.
        if (_touchChanged[i]) {
            return false; // began (or already ended) in this frame
        }
        if (e.type == Type::TouchUp) {
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
        } else {
            // A cancel carries no position, so the touch keeps its last one.
            t->phase = TouchPhase::Canceled;
        }
        _touchChanged[i] = 1;
        return true;
    }
    case Type::MouseDown:
    case Type::MouseUp: {
        _mousePosition = e.position;
        if (!ValidButton(e.id)) {
            return true;
        }
        const auto b = static_cast<std::size_t>(e.id);
        const bool down = e.type == Type::MouseDown;
        // One transition per button and frame: a press and release queued together show as down in
        // this frame and up in the next.
        if (_buttonsDown[b] || _buttonsUp[b]) {
            return false;
        }
        if (_buttons[b] == down) {
            return true; // no change
        }
        _buttons[b] = down;
        (down ? _buttonsDown : _buttonsUp)[b] = true;
        return true;
    }
    case Type::MouseMove:
        _mousePosition = e.position;
        return true;
    case Type::KeyDown:
    case Type::KeyUp: {
        const auto key = static_cast<KeyCode>(e.id);
        if (!ValidKey(key)) {
            return true;
        }
        const std::size_t k = KeyIndex(key);
        const bool down = e.type == Type::KeyDown;
        // As with buttons, a second transition waits, so a fast key tap is seen as KeyDown and
        // then KeyUp.
        if (_keysDown[k] || _keysUp[k]) {
            return false;
        }
        if (_keys[k] == down) {
            return true; // a repeat, or a release of a key that is not held
        }
        _keys[k] = down;
        (down ? _keysDown : _keysUp)[k] = true;
        return true;
    }
    case Type::ScreenSize:
        Screen::Set(e.width, e.height, e.dpi);
        return true;
    }
    return true;
}

// The range check must stay first in these queries: it makes None, Count or an unknown button read
// as not held instead of indexing out of range.
bool InputSystem::Key(KeyCode key) const {
    return ValidKey(key) && _keys[KeyIndex(key)];
}
bool InputSystem::KeyDown(KeyCode key) const {
    return ValidKey(key) && _keysDown[KeyIndex(key)];
}
bool InputSystem::KeyUp(KeyCode key) const {
    return ValidKey(key) && _keysUp[KeyIndex(key)];
}
bool InputSystem::MouseButton(int button) const {
    return ValidButton(button) && _buttons[static_cast<std::size_t>(button)];
}
bool InputSystem::MouseButtonDown(int button) const {
    return ValidButton(button) && _buttonsDown[static_cast<std::size_t>(button)];
}
bool InputSystem::MouseButtonUp(int button) const {
    return ValidButton(button) && _buttonsUp[static_cast<std::size_t>(button)];
}

bool InputSystem::AnythingHeld() const {
    if (AnyKeyOrButton()) {
        return true;
    }
    // Ended and canceled touches remain listed for the frame that reports them, so a non-empty
    // list does not by itself mean a finger is down.
    return std::any_of(_touches.begin(), _touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

} // namespace engine
