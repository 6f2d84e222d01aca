/*
 * Finds the main camera when asked rather than keeping it, so the switch follows whichever camera
 * is main at that moment; Draws combines it with a renderer's own visibility and mark.
 */
#include "engine/render/OutlineEffect.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

bool OutlineEffect::SetOnMainCamera(bool on) {
    Camera* camera = Camera::Main();
    if (!camera) {
        return false;
    }
    auto* effect = camera->GetComponent<OutlineEffect>();
    if (!effect) {
        // Happens for off as well, leaving a disabled effect in place.
        effect = &camera->GetGameObject().AddComponent<OutlineEffect>();
    }
    effect->SetEnabled(on);
    return true;
}

bool OutlineEffect::IsOnMainCamera() {
    Camera* camera = Camera::Main();
    if (!camera) {
        return false;
    }
    auto* effect = camera->GetComponent<OutlineEffect>();
    return effect && effect->IsActiveAndEnabled();
}

bool OutlineEffect::Draws(const Renderer& renderer) {
    return renderer.Visible() && renderer.OutlineEnabled() && IsOnMainCamera();
}

} // namespace engine
