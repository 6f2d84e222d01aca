#include "engine/render/Outline.h"

#include "engine/render/Renderer.h"

namespace engine {

void Outline::Mark(bool on) {
    for (Renderer* renderer : GetGameObject().GetComponentsInChildren<Renderer>(true)) {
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
