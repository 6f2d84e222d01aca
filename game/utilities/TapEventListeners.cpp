#include "game/utilities/TapEventListeners.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/utilities/HelperUI.h"

namespace Corvane::Utilities {

using engine::Input;

void TapEventListeners::Start() {
    UpdateTouchPos();
}

void TapEventListeners::UpdateTouchPos() {
    engine::RectTransform* region = m_TouchRegionRect.Get();
    if (region == nullptr) {
        return;
    }
    // The region's pivot is taken as its bottom-right corner, as RectTransformToScreenSpace does.
    // The canvases draw in screen space, where a UI element's world position already is its
    // screen position; only a camera set for a camera-space canvas projects it.
    engine::Rect rect = Helper::RectTransformToScreenSpace(*region);
    if (engine::Camera* camera = cam.Get()) {
        glm::vec3 world = region->GetTransform().Position();
        world.z = 0.0f;
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        rect.x = p.x - rect.width;
        rect.y = p.y;
    }
    _touchRectScreenSpace = rect;
}

void TapEventListeners::Update() {
    const int touchCount = Input::TouchCount();
    if (touchCount == 0) {
        return;
    }
    _touch = Input::GetTouch(touchCount - 1);
    const float now = static_cast<float>(engine::Time::UnscaledTime());
    if (_touch.phase == engine::TouchPhase::Began) {
        _touchStartedAtPos = _touch.position;
        _touchStartedAtTime = now;
    } else if (_touch.phase == engine::TouchPhase::Ended) {
        const bool inTime = now < _touchStartedAtTime + m_Timeout;
        const bool still =
            glm::length(_touch.position - _touchStartedAtPos) / engine::Screen::Dpi() < m_DistanceLimit;
        const bool inRegion = !m_TouchRegionRect || _touchRectScreenSpace.Contains(_touchStartedAtPos);
        if (inTime && still && inRegion) {
            TapEvent.Raise(_touch.position);
        }
    }
}

} // namespace Corvane::Utilities
