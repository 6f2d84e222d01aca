/*
 * Completes its own object on waking with the two components a touch-padding image needs.
 */
#include "game/ui/RaycastPaddingHelper.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace CVF::UI {

void RaycastPaddingHelper::Awake() {
    engine::GameObject& object = GetGameObject();
    if (object.GetComponent<engine::RectTransform>() == nullptr) {
        object.AddComponent<engine::RectTransform>();
    }
    // An image already present is kept with its settings.
    if (object.GetComponent<engine::Image>() == nullptr) {
        object.AddComponent<engine::Image>();
    }
}

} // namespace CVF::UI
