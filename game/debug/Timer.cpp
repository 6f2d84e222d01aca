/*
 * Counts playing time and started cycles from level state changes and draws both as labels on its
 * own canvas. Start subscribes to the level controller and builds the overlay; after that
 * OnLevelStateChange switches the clock, Update adds time while it runs, and LateUpdate redraws
 * through OnGUI. Drawing only reads the counters, so hiding the overlay doesn't stop the count.
 * Placement is worked out again on each visible redraw, so changed rectangles or canvas scale take
 * effect at the next one.
 */
#include "game/debug/Timer.h"

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelControllerBase.h"

#include <fmt/format.h>

#include <algorithm>

using Corvane::Core::LevelStateCollectionBase;

namespace {
constexpr int OVERLAY_SORT_ORDER = 32000; // above every screen of the game
}

// Uses the same format as OnGUI; change both together, or this text will differ from the one on
// screen.
std::string Timer::TimerText() const {
    return fmt::format("{:.2f}", _timePassed);
}

std::string Timer::CycleCounterText() const {
    return fmt::format("{}", _cycleCounter);
}

engine::Label* Timer::TimerLabel() const {
    return _timerLabel.Get();
}

engine::Label* Timer::CycleCounterLabel() const {
    return _cycleCounterLabel.Get();
}

void Timer::Start() {
    _timePassed = 0;
    if (auto* controller = Corvane::Core::LevelControllerBase::Instance.Get()) {
        // The handler captures this, so the connection is held in a member and must not outlive
        // the timer.
        _levelStateConnection = controller->OnLevelStateChange.Subscribe(
            [this](const Corvane::Core::LevelState* levelState) { OnLevelStateChange(levelState); });
    }
    textStyle = TimerTextStyle{};

    // The overlay: a root canvas of its own under the timer, so it dies with it.
    engine::GameObject& overlay = engine::CreateUIObject("TimerOverlay", &GetTransform());
    auto& canvas = overlay.AddComponent<engine::Canvas>();
    canvas.SortOrder = OVERLAY_SORT_ORDER;
    canvas.OverrideSorting = true;
    overlay.GetComponent<engine::RectTransform>()->Stretch();
    _overlay = &overlay;
    auto makeLabel = [&overlay](const char* name) -> engine::Label& {
        engine::GameObject& object = engine::CreateUIObject(name, &overlay.GetTransform());
        auto& label = object.AddComponent<engine::Label>();
        label.Alignment = engine::HorizontalAlignment::Left;
        label.VerticalAlign = engine::VerticalAlignment::Top;
        return label;
    };
    _timerLabel = &makeLabel("TimerText");
    _cycleCounterLabel = &makeLabel("CycleCounterText");
    // Places and fills the labels at once instead of waiting for the first LateUpdate.
    OnGUI();
}

void Timer::Update() {
    if (_isTimerRunning) {
        _timePassed += engine::Time::DeltaTime();
    }
}

// States are compared by address, so each is expected to be one shared object. Time adds up over
// cycles: 30 s in the first and 20 s in the second show 50.00 with counter 2. States not named
// here leave the clock as it is.
void Timer::OnLevelStateChange(const Corvane::Core::LevelState* levelState) {
    if (levelState == LevelStateCollectionBase::Started) {
        _isTimerRunning = true;
        ++_cycleCounter;
    } else if (levelState == LevelStateCollectionBase::Completed ||
               levelState == Pelloria::Level::LevelStateCollection::CycleEnd) {
        _isTimerRunning = false;
    }
}

void Timer::PlaceLabel(engine::Label& label, const engine::Rect& rect, float scale) const {
    // The style's margin is inside the rectangle; pixels become canvas units of the overlay.
    const float padding = std::min(textStyle.padding, std::min(rect.width, rect.height) * 0.5f);
    auto* placement = label.GetComponent<engine::RectTransform>();
    // Anchors and pivot at zero make the position count from the overlay's lower-left corner,
    // matching the rectangles' origin.
    placement->AnchorMin = glm::vec2(0.0f);
    placement->AnchorMax = glm::vec2(0.0f);
    placement->Pivot = glm::vec2(0.0f);
    placement->AnchoredPosition = glm::vec2(rect.x + padding, rect.y + padding) / scale;
    placement->SizeDelta = glm::vec2(rect.width - 2 * padding, rect.height - 2 * padding) / scale;
    label.FontSize = textStyle.fontSize / scale;
}

void Timer::OnGUI() {
    engine::GameObject* overlay = _overlay.Get();
    engine::Label* timerLabel = _timerLabel.Get();
    engine::Label* cycleLabel = _cycleCounterLabel.Get();
    if (!overlay || !timerLabel || !cycleLabel) {
        return;
    }
    if (overlay->ActiveSelf() != ShowTimer) {
        overlay->SetActive(ShowTimer);
    }
    if (!ShowTimer) {
        return;
    }
    const auto* canvas = overlay->GetComponent<engine::Canvas>();
    // PlaceLabel divides by this value, so it is kept above zero.
    const float scale = std::max(canvas->ScaleFactor(), 1e-6f);
    PlaceLabel(*timerLabel, m_TimerTextRect, scale);
    PlaceLabel(*cycleLabel, m_CycleCounterTextRect, scale);

    // Formatted into a fixed buffer: no allocation a frame for texts this short.
    char buffer[32];
    auto write = [&buffer](engine::Label& label, auto value, const char* format) {
        // At most 31 characters are written, which leaves room for the terminator; longer text
        // would be cut. The format arrives as a parameter, hence fmt::runtime.
        auto end = fmt::format_to_n(buffer, sizeof buffer - 1, fmt::runtime(format), value).out;
        *end = '\0';
        // Touches the label only when its text differs, so a stopped clock causes no text updates.
        if (label.Text() != buffer) {
            label.SetText(buffer);
        }
    };
    write(*timerLabel, _timePassed, "{:.2f}");
    write(*cycleLabel, _cycleCounter, "{}");
}
