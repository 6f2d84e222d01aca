/*
 * Keeps a sorted list of future input events and hands them to the input system as polls go by.
 * The action methods build events and pass them to Add, which turns a relative delay into an
 * absolute poll number; Poll delivers what is due and moves the counter on. That counter is the
 * only clock, so script time stands still while nobody polls.
 */
#include "engine/input/scripted/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput::ScriptedInput(InputSystem& input) : _input(input) {
    _script.reserve(64);
    _input.AddBackend(*this);
}

ScriptedInput::~ScriptedInput() {
    _input.RemoveBackend(*this);
}

void ScriptedInput::Add(int inFrames, const InputEvent& event) {
    // With _polls at 10, inFrames 3 gives frame 13. Negative delays count as 0.
    const Step step{_polls + static_cast<std::uint64_t>(std::max(inFrames, 0)), _order++, event};
    // The new step has the highest order so far, so it lands behind the steps already set for its
    // frame.
    auto at = std::upper_bound(_script.begin(), _script.end(), step, [](const Step& a, const Step& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
    });
    _script.insert(at, step);
}

void ScriptedInput::Poll(InputSystem& input) {
    std::size_t due = 0;
    // The list is sorted, so the first step that is not due ends the search.
    while (due < _script.size() && _script[due].frame <= _polls) {
        input.Queue(_script[due].event);
        ++due;
    }
    _script.erase(_script.begin(), _script.begin() + static_cast<std::ptrdiff_t>(due));
    // Counting up last means a step added with delay 0 before this poll goes out in it, and one
    // added afterwards goes out in the next.
    ++_polls;
}

void ScriptedInput::Press(int finger, glm::vec2 position, int inFrames) {
    Add(inFrames, {InputEvent::Type::TouchDown, finger, position});
}

void ScriptedInput::Move(int finger, glm::vec2 position, int inFrames) {
    Add(inFrames, {InputEvent::Type::TouchMove, finger, position});
}

void ScriptedInput::Release(int finger, glm::vec2 position, int inFrames) {
    Add(inFrames, {InputEvent::Type::TouchUp, finger, position});
}

void ScriptedInput::Cancel(int finger, int inFrames) {
    Add(inFrames, {InputEvent::Type::TouchCancel, finger, {}});
}

void ScriptedInput::Tap(int finger, glm::vec2 position, int inFrames) {
    Press(finger, position, inFrames);
    Release(finger, position, inFrames + 1);
}

int ScriptedInput::Drag(int finger, glm::vec2 from, glm::vec2 to, int frames, int inFrames, bool release) {
    // At least one move, which also keeps the division below from being by zero.
    frames = std::max(frames, 1);
    Press(finger, from, inFrames);
    for (int i = 1; i <= frames; ++i) {
        // From x 0 to 100 in 4 frames, starting at 5: press at 5, moves at 6 to 9 to x 25, 50, 75
        // and 100, release at 10. It returns 10, or 9 without the release.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Move(finger, from + (to - from) * t, inFrames + i);
    }
    if (!release) {
        return inFrames + frames;
    }
    Release(finger, to, inFrames + frames + 1);
    return inFrames + frames + 1;
}

void ScriptedInput::KeyDown(KeyCode key, int inFrames) {
    // The key code travels in the integer that holds the finger for touches and the button for
    // mouse events.
    Add(inFrames, {InputEvent::Type::KeyDown, static_cast<int>(key), {}});
}

void ScriptedInput::KeyUp(KeyCode key, int inFrames) {
    Add(inFrames, {InputEvent::Type::KeyUp, static_cast<int>(key), {}});
}

void ScriptedInput::KeyPress(KeyCode key, int holdFrames, int inFrames) {
    KeyDown(key, inFrames);
    // A hold of 0 or less still puts the up one frame after the down.
    KeyUp(key, inFrames + std::max(holdFrames, 1));
}

void ScriptedInput::MouseDown(int button, glm::vec2 position, int inFrames) {
    Add(inFrames, {InputEvent::Type::MouseDown, button, position});
}

void ScriptedInput::MouseUp(int button, glm::vec2 position, int inFrames) {
    Add(inFrames, {InputEvent::Type::MouseUp, button, position});
}

void ScriptedInput::MouseMove(glm::vec2 position, int inFrames) {
    // A move belongs to no button; the 0 only fills the field.
    Add(inFrames, {InputEvent::Type::MouseMove, 0, position});
}

void ScriptedInput::Click(int button, glm::vec2 position, int inFrames) {
    MouseDown(button, position, inFrames);
    MouseUp(button, position, inFrames + 1);
}

void ScriptedInput::SetScreen(int width, int height, float dpi, int inFrames) {
    InputEvent e;
    e.type = InputEvent::Type::ScreenSize;
    e.width = width;
    e.height = height;
    e.dpi = dpi;
    Add(inFrames, e);
}

} // namespace engine
