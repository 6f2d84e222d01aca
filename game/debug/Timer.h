#pragma once
// Timer: a play-testing overlay with two numbers on screen — the playing time since the scene
// was loaded ("0.00", seconds of scaled game time) and the number of cycles started since then.
// Time runs only while the level is Started, so Idle, the cycle-end screen and a paused game
// (time scale 0) are not counted. The timer never resets while the scene lives; a new scene
// starts again from 0.00 and cycle 0.
//
// The overlay is a canvas of its own, drawn on top of everything, with one label per number
// placed on its screen rectangle. The labels carry plain digits only.
//
// Owns: the playing time and the cycles started since the scene loaded.
// Listens to: the level state.
// Raises: nothing; draws its two labels.
#include "engine/core/GameObject.h"
#include "engine/events/Connection.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/Rect.h"
#include "game/core/LevelState.h"

#include <string>

// How the overlay's texts look; made at start.
struct TimerTextStyle {
    float fontSize = 84.0f; // screen pixels
    bool bold = true;       // the label draws the font's face; there is no separate bold face
    bool richText = false;  // the texts are plain numbers
    float padding = 10.0f;  // screen pixels inside each of the four sides of a rectangle
};

class Timer : public engine::Component {
public:
    static inline bool ShowTimer = true; // draw the overlay

    // Screen rectangles in pixels, lower-left corner and size (y up, as touches arrive).
    engine::Rect m_TimerTextRect{20.0f, 1700.0f, 500.0f, 120.0f};
    engine::Rect m_CycleCounterTextRect{20.0f, 1580.0f, 500.0f, 120.0f};

    float TimePassed() const { return _timePassed; } // seconds
    bool IsTimerRunning() const { return _isTimerRunning; }
    int CycleCounter() const { return _cycleCounter; }
    const TimerTextStyle& TextStyle() const { return textStyle; }

    // The two texts as drawn: "12.34" and "3".
    std::string TimerText() const;
    std::string CycleCounterText() const;
    // The overlay's labels; nullptr before start.
    engine::Label* TimerLabel() const;
    engine::Label* CycleCounterLabel() const;

    void Start() override;  // zeroes the time, subscribes, makes the style and the overlay
    void Update() override; // adds the frame's scaled time while running
    void OnGUI();           // shows or hides the overlay and writes its texts and placement
    void LateUpdate() override { OnGUI(); }

    void OnLevelStateChange(const Corvane::Core::LevelState* levelState);

private:
    void PlaceLabel(engine::Label& label, const engine::Rect& rect, float scale) const;

    float _timePassed = 0;
    bool _isTimerRunning = false;
    int _cycleCounter = 0;
    TimerTextStyle textStyle;
    engine::ObjectRef<engine::GameObject> _overlay;
    engine::ObjectRef<engine::Label> _timerLabel;
    engine::ObjectRef<engine::Label> _cycleCounterLabel;
    engine::ScopedConnection _levelStateConnection;
};
