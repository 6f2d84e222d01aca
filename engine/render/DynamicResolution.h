#pragma once
// DynamicResolution: the render scale that holds a frame rate, as phone games do — fewer pixels
// while frames come too slowly, more again while they keep up.
//
//     engine::DynamicResolution resolution({.cap = 0.333f});
//     every shown frame: float scale = resolution.Frame(nowSeconds);   // draw at this scale
//
// Frames are counted over windows of `window` seconds. A window under `lowFps` lowers the scale
// by `stepDown` (never under `floor`); `windowsBeforeRaise` windows in a row at `highFps` or more
// raise it by `stepUp` (never over `cap`). A raise that makes the next window too slow is taken
// back, and no raise is tried again for `holdAfterFailedRaise` seconds, so the scale does not
// flip between two values. The window after a change is not judged: resizing costs a frame.
//
// DynamicResolution DOES NOT: read a clock (the caller passes the time); resize anything.
namespace engine {

class DynamicResolution {
public:
    struct Options {
        float cap = 1.0f;   // the largest scale, where it starts
        float floor = 0.1f; // the smallest
        double lowFps = 52.0;
        double highFps = 58.0;
        double window = 0.5; // seconds
        int windowsBeforeRaise = 4;
        double holdAfterFailedRaise = 10.0; // seconds
        float stepDown = 0.85f;
        float stepUp = 1.1f;
    };

    explicit DynamicResolution(Options options);

    // A frame was shown at `seconds` (any clock that only goes forward); the scale to draw at.
    float Frame(double seconds);
    // After a pause: the next frame starts a new window, the time in between counts for nothing.
    void Restart();

    float Scale() const { return _scale; }

private:
    void Judge(double fps, double now);

    Options _options;
    float _scale;
    bool _open = false; // a window has started
    double _windowStart = 0;
    int _frames = 0;
    bool _settling = false;   // the window after a change
    bool _justRaised = false; // the last change was a raise, judged by the next window
    float _beforeRaise = 0;
    int _goodWindows = 0;
    double _holdUntil = 0;
};

} // namespace engine
