/*
 * Answers touch questions by ray-casting a screen position into the UI and walking the hit list,
 * and converts UI geometry between canvas and screen. The hit tests first require a finger on the
 * screen, then take their list from HitsAt and differ in which hit ends the walk. Nothing is kept
 * between calls, so each test casts afresh.
 */
#include "game/utilities/HelperUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Corvane::Utilities::Helper {

namespace {

// Whether `hit` is `object` or lies below it.
bool IsSelfOrDescendant(const engine::GameObject& hit, const engine::GameObject& object) {
    return hit.GetTransform().IsChildOf(object.GetTransform());
}

std::vector<engine::RaycastResult> HitsAt(glm::vec2 pos) {
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::RaycastAll(pos, hits);
    return hits;
}

} // namespace

bool IsTouchingUIElement(glm::vec2 pos, const engine::GameObject* allowedObject) {
    if (engine::Input::TouchCount() == 0) {
        return false;
    }
    const std::vector<engine::RaycastResult> hits = HitsAt(pos);
    if (allowedObject == nullptr) {
        return !hits.empty();
    }
    // One foreign hit is enough, even when allowedObject lies on top of it. Hits without an object
    // are skipped here, though they count when no allowedObject is given.
    for (const engine::RaycastResult& hit : hits) {
        if (hit.gameObject != nullptr && !IsSelfOrDescendant(*hit.gameObject, *allowedObject)) {
            return true;
        }
    }
    return false;
}

bool IsTouchingUIElement(const engine::GameObject* obj, glm::vec2 pos) {
    // A null obj matches nothing, whereas a null allowedObject in the other overload lets any hit
    // count.
    if (engine::Input::TouchCount() == 0 || obj == nullptr) {
        return false;
    }
    for (const engine::RaycastResult& hit : HitsAt(pos)) {
        if (hit.gameObject != nullptr && IsSelfOrDescendant(*hit.gameObject, *obj)) {
            return true;
        }
    }
    return false;
}

engine::Button* TopUIButtonUnderPointer(glm::vec2 pos) {
    if (engine::Input::TouchCount() == 0) {
        return nullptr;
    }
    for (const engine::RaycastResult& hit : HitsAt(pos)) {
        if (hit.gameObject == nullptr) {
            continue;
        }
        // A hit without a button does not end the search, so a button beneath a plain image is
        // still found.
        if (auto* button = hit.gameObject->GetComponent<engine::Button>()) {
            return button;
        }
    }
    return nullptr;
}

engine::Rect RectTransformToScreenSpace(const engine::RectTransform& rect) {
    // The pivot of a UI element is its screen position once the canvases are laid out.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Transform& transform = rect.GetTransform();
    const glm::vec2 size = rect.Size() * glm::vec2(transform.LossyScale());
    const glm::vec3 position = transform.Position();
    // A 200 x 100 element at scale 0.5 with its position at (500, 40) gives x 400, y 40, width
    // 100, height 50.
    return engine::Rect{position.x - size.x, position.y, size.x, size.y};
}

glm::vec2 GetScaledUIPosFromScreenPos(const engine::Canvas& canvas, glm::vec2 screenPos) {
    const float scale = canvas.GetTransform().LocalScale().x;
    return screenPos / scale;
}

} // namespace Corvane::Utilities::Helper
