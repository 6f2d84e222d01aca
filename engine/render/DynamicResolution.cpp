/*
 * Counts frames into timed windows and turns each judged window's rate into a render scale. Frame
 * closes a window and Judge picks the new scale; a change makes the following window pass
 * unjudged.
 */
#include "engine/render/DynamicResolution.h"

#include <algorithm>

namespace engine {

DynamicResolution::DynamicResolution(Options options) : _options(options), _scale(options.cap) {}

float DynamicResolution::Frame(double seconds) {
    if (!_open) {
        _open = true;
        _windowStart = seconds;
        // The opening frame only marks the start, so the count is of intervals, matching the
        // elapsed time.
        _frames = 0;
        return _scale;
    }
    ++_frames;
    const double elapsed = seconds - _windowStart;
    if (elapsed >= _options.window) {
        if (_settling) {
            _settling = false;
        } else {
            Judge(_frames / elapsed, seconds);
        }
        _windowStart = seconds;
        _frames = 0;
    }
    return _scale;
}

void DynamicResolution::Restart() {
    _open = false;
    _goodWindows = 0;
}

void DynamicResolution::Judge(double fps, double now) {
    const float before = _scale;
    if (fps < _options.lowFps) {
        if (_justRaised) {
            _holdUntil = now + _options.holdAfterFailedRaise;
            // Restores the exact earlier scale: 0.85 raised to 0.935 returns to 0.85, not to 0.935
            // * 0.85.
            _scale = _beforeRaise;
        } else {
            _scale = std::max(_options.floor, _scale * _options.stepDown);
        }
        _justRaised = false;
        _goodWindows = 0;
    } else if (fps >= _options.highFps) {
        _justRaised = false;
        if (++_goodWindows >= _options.windowsBeforeRaise && _scale < _options.cap && now >= _holdUntil) {
            _beforeRaise = _scale;
            _scale = std::min(_options.cap, _scale * _options.stepUp);
            _justRaised = true;
            _goodWindows = 0;
        }
    } else {
        _justRaised = false;
        _goodWindows = 0;
    }
    // A step clamped at the floor changes nothing, so the next window is still judged.
    _settling = _scale != before;
}

} // namespace engine
