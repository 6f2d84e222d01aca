#pragma once
// InputSystem: the frame's input state, built from the events that platform back ends queue.
//
//     engine::InputSystem input;          // becomes InputSystem::Current(), read by Input
//     engine.AddSystem(input);            // add it first: its BeginFrame opens every frame
//     engine::ScriptedInput script(input);
//     script.Press(0, {540, 300});        // finger 0 goes down at the next frame
//
// BeginFrame moves the queued events, in order, into this frame's state: touches that ended or
// were cancelled last frame are gone, the others become Stationary unless an event moves them;
// "down" and "up" flags of keys and buttons last one frame. A frame shows at most one
// transition per finger, key and button: an event that would undo one made in the same frame (a
// release right after the press, a press after the release) waits for the next frame, and so do
// the later events of the same finger, key or mouse, so a tap shorter than a frame is still seen
// as held for one frame and every source keeps its order.
//
// InputSystem DOES NOT: talk to a platform (back ends do, see InputBackend.h); synthesise touches
// from the mouse (a back end queues both if it wants that); run on threads (main thread only).
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/time/EngineSystem.h"

#include <glm/glm.hpp>

#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class InputBackend;

struct InputEvent {
    enum class Type : std::uint8_t {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        KeyDown,
        KeyUp,
        ScreenSize,
    };
    Type type = Type::MouseMove;
    int id = 0;                // finger id, mouse button or KeyCode
    glm::vec2 position{0.0f};  // touches and mouse
    int width = 0, height = 0; // ScreenSize
    float dpi = 0;             // ScreenSize
};

class InputSystem final : public EngineSystem {
public:
    InputSystem(); // becomes the current one
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Current(); // the newest live one, or nullptr

    void BeginFrame() override;

    // --- back ends
    void AddBackend(InputBackend& backend); // not owned; polled in the order added
    void RemoveBackend(InputBackend& backend);
    void Queue(const InputEvent& event);
    void QueueTouchDown(int finger, glm::vec2 position);
    void QueueTouchMove(int finger, glm::vec2 position);
    void QueueTouchUp(int finger, glm::vec2 position);
    void QueueTouchCancel(int finger);
    void QueueMouseDown(int button, glm::vec2 position);
    void QueueMouseUp(int button, glm::vec2 position);
    void QueueMouseMove(glm::vec2 position);
    void QueueKeyDown(KeyCode key);
    void QueueKeyUp(KeyCode key);
    void QueueScreenSize(int width, int height, float dpi); // applied to engine::Screen
    std::size_t QueuedCount() const { return _queue.size(); }
    // The events queued and not applied yet, in order: those waiting from the last frame first.
    std::span<const InputEvent> Queued() const { return _queue; }

    // --- this frame's state (game code reads it through Input)
    std::span<const Touch> Touches() const { return _touches; } // in the order they began
    bool Key(KeyCode key) const;
    bool KeyDown(KeyCode key) const;
    bool KeyUp(KeyCode key) const;
    bool MouseButton(int button) const;
    bool MouseButtonDown(int button) const;
    bool MouseButtonUp(int button) const;
    glm::vec2 MousePosition() const { return _mousePosition; }
    bool AnyKeyOrButton() const { return _keys.any() || _buttons.any(); }
    bool AnyKeyOrButtonDown() const { return _keysDown.any() || _buttonsDown.any(); }
    // Any key, mouse button or touch held (a touch that ended this frame no longer counts).
    bool AnythingHeld() const;

private:
    bool Apply(const InputEvent& event); // false: it must wait for the next frame
    Touch* FindTouch(int finger, std::size_t* index = nullptr);
    static std::uint64_t SourceOf(const InputEvent& event); // finger, key, mouse or screen

    std::vector<InputBackend*> _backends;
    std::vector<InputEvent> _queue;
    std::vector<std::uint64_t> _blocked; // sources whose events wait for the next frame
    std::vector<Touch> _touches;
    std::vector<std::uint8_t> _touchChanged; // per touch: began or ended in this frame
    static constexpr std::size_t KEYS = static_cast<std::size_t>(KeyCode::Count);
    std::bitset<KEYS> _keys, _keysDown, _keysUp;
    std::bitset<MouseButton::COUNT> _buttons, _buttonsDown, _buttonsUp;
    glm::vec2 _mousePosition{0.0f};
    InputSystem* _previous = nullptr;
};

} // namespace engine
