#include "engine/render/Outline.h"

#include "engine/render/Renderer.h"

namespace engine {

void Outline::Mark(bool on) {
    _renderers.clear();
    GetGameObject().GetComponentsInChildren(_renderers, true);
    for (Renderer* renderer : _renderers) {
        renderer->SetOutlineEnabled(on);
    }
}

void Outline::Apply() {
    Mark(IsActiveAndEnabled());
}

// While switching off, the component still counts as enabled, so unmark explicitly.
void Outline::OnDisable() {
    Mark(false);
}

} // namespace engine
