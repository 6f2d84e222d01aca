#pragma once
// Touch: one finger on the screen during one frame. Positions are screen pixels with the origin
// at the bottom left and y up (as engine::Screen counts them).
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase {
    Began,      // the finger went down in this frame
    Moved,      // it moved in this frame
    Stationary, // it is down and did not move in this frame
    Ended,      // it was lifted in this frame
    Canceled,   // the system took it away in this frame (the touch is over, not a release)
};

struct Touch {
    int fingerId = 0;              // stays the same from Began to Ended or Canceled
    glm::vec2 position{0.0f};      // pixels, origin bottom left
    glm::vec2 deltaPosition{0.0f}; // since the last frame; zero in the frame it began
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
