#pragma once
// ScriptedInput: an input back end driven by code — tests and the autoplay bot press, move and
// release fingers, keys and mouse buttons at chosen frames.
//
//     engine::ScriptedInput script(input);              // attaches itself to the system
//     script.Tap(0, {540, 300});                        // down next frame, up the frame after
//     script.Drag(0, {540, 300}, {540, 900}, 30, 5);    // starts 5 frames from now, lasts 30
//     engine.RunUntil([&] { return script.Idle(); }, 100);
//
// Every action takes `inFrames`: 0 delivers it at the next frame's BeginFrame, n at the n-th
// frame after that. Actions of the same frame arrive in the order they were scripted. (The
// InputSystem still shows at most one transition per finger, key and button a frame.)
//
// Make it after its InputSystem and let it go first (it detaches itself from the system).
//
// ScriptedInput DOES NOT: move the mouse with the fingers or the fingers with the mouse.
#include "engine/input/InputBackend.h"
#include "engine/input/InputSystem.h"

#include <cstdint>
#include <vector>

namespace engine {

class ScriptedInput final : public InputBackend {
public:
    explicit ScriptedInput(InputSystem& input); // polled by `input` from now on
    ~ScriptedInput() override;                  // detaches itself

    void Press(int finger, glm::vec2 position, int inFrames = 0);
    void Move(int finger, glm::vec2 position, int inFrames = 0);
    void Release(int finger, glm::vec2 position, int inFrames = 0);
    void Cancel(int finger, int inFrames = 0);
    // Press, then release at the same point one frame later.
    void Tap(int finger, glm::vec2 position, int inFrames = 0);
    // Press at `from`, then `frames` moves (one a frame) spread evenly to `to`, then, with
    // `release`, lift at `to` one frame after the last move. Returns the frame (counted like
    // inFrames) of the last action.
    int Drag(int finger, glm::vec2 from, glm::vec2 to, int frames, int inFrames = 0, bool release = true);

    void KeyDown(KeyCode key, int inFrames = 0);
    void KeyUp(KeyCode key, int inFrames = 0);
    // Down, then up `holdFrames` frames later.
    void KeyPress(KeyCode key, int holdFrames = 1, int inFrames = 0);

    void MouseDown(int button, glm::vec2 position, int inFrames = 0);
    void MouseUp(int button, glm::vec2 position, int inFrames = 0);
    void MouseMove(glm::vec2 position, int inFrames = 0);
    void Click(int button, glm::vec2 position, int inFrames = 0);

    void SetScreen(int width, int height, float dpi, int inFrames = 0);

    bool Idle() const { return _script.empty(); } // everything scripted has been delivered
    std::size_t PendingCount() const { return _script.size(); }

    void Poll(InputSystem& input) override;

private:
    struct Step {
        std::uint64_t frame; // poll number at which it is delivered
        std::uint64_t order; // scripting order, for equal frames
        InputEvent event;
    };
    void Add(int inFrames, const InputEvent& event);

    InputSystem& _input;
    std::vector<Step> _script; // sorted by (frame, order)
    std::uint64_t _polls = 0;
    std::uint64_t _order = 0;
};

} // namespace engine
