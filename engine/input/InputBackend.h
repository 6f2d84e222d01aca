#pragma once
// InputBackend: the seam between a platform's input and the InputSystem. A back end turns what
// its platform reports into queued events (InputSystem::Queue*); the system polls every back end
// at the start of each frame, before it moves the queue into the frame's state.
//
// Back ends: ScriptedInput (engine/input/scripted, tests and the bot). A window back end (GLFW:
// mouse and keyboard, with the left button also queued as finger 0) and a browser back end
// (touch, mouse and keyboard through the page's events) plug in the same way: either queue from
// their platform callbacks as they arrive, or gather in Poll.
namespace engine {

class InputSystem;

class InputBackend {
public:
    InputBackend() = default;
    InputBackend(const InputBackend&) = delete;
    InputBackend& operator=(const InputBackend&) = delete;
    virtual ~InputBackend() = default;

    // Called at the start of every frame; queue what has happened since the last call.
    virtual void Poll(InputSystem& input) = 0;
};

} // namespace engine
