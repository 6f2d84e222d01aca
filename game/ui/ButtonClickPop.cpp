/*
 * Turns pointer presses and releases into short scale tweens on one rect. Both handlers ask
 * MaySqueeze first and then go through ScaleTo, which keeps a single tween, so the latest event
 * let through decides the final size.
 */
#include "game/ui/ButtonClickPop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace CVF::UI {

bool ButtonClickPop::MaySqueeze() const {
    if (!m_DisableWhenNotInteractable) {
        return true;
    }
    const engine::Button* button = m_Button.Get();
    // With the flag set, a missing button counts as not interactable.
    return button != nullptr && button->IsInteractable();
}

void ButtonClickPop::ScaleTo(float scale) {
    engine::RectTransform* root = m_RootRect.Get();
    if (root == nullptr) {
        return;
    }
    // A release during the squeeze takes over from it rather than fighting it.
    _tween.Kill();
    _tween = engine::Tweens::LocalScale(root->GetTransform(), scale, SQUEEZE_DURATION).SetUpdate(true);
}

void ButtonClickPop::OnPointerPress(const engine::PointerEventData&) {
    if (MaySqueeze()) {
        ScaleTo(m_ClickScale);
    }
}

void ButtonClickPop::OnPointerRelease(const engine::PointerEventData&) {
    if (MaySqueeze()) {
        ScaleTo(1.0f);
    }
}

} // namespace CVF::UI
