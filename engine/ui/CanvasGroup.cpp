/*
 * Folds canvas groups into one alpha and two flags, climbing from an object with EffectOn or
 * descending one object at a time with Combine. Both rely on Fold, which treats several groups on
 * one object as if they were nested.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Folds the enabled groups of one object; returns whether one of them ignores its parents.
bool Fold(const GameObject& object, CanvasGroup::Effect& effect) {
    bool ignoresParents = false;
    for (const auto& component : object.Components()) {
        if (component->Type() != TypeKeyOf<CanvasGroup>()) { // final: no cast needed
            continue;
        }
        const auto* group = static_cast<const CanvasGroup*>(component.get());
        if (group->IsBeingDestroyed() || !group->Enabled()) {
            continue;
        }
        // Alphas multiply: two groups at 0.5 give 0.25.
        effect.alpha *= group->Alpha;
        effect.interactable = effect.interactable && group->Interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->BlocksRaycasts;
        ignoresParents = ignoresParents || group->IgnoreParentGroups;
    }
    return ignoresParents;
}

} // namespace

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    Effect effect;
    for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        // Fold has already counted this object's groups, so the one that ignores its parents still
        // applies itself.
        if (Fold(at->GetGameObject(), effect)) {
            break;
        }
    }
    return effect;
}

void CanvasGroup::Combine(const GameObject& object, Effect& fromAbove) {
    Effect own;
    // own began from defaults, so assigning it drops everything gathered higher up.
    if (Fold(object, own)) {
        fromAbove = own;
        return;
    }
    fromAbove.alpha *= own.alpha;
    fromAbove.interactable = fromAbove.interactable && own.interactable;
    fromAbove.blocksRaycasts = fromAbove.blocksRaycasts && own.blocksRaycasts;
}

} // namespace engine
