#pragma once
// CanvasGroup: fades and disables a whole subtree of UI at once.
//
// Groups nest: an element's alpha is the product of the alphas of the enabled groups on it and
// above it; it is interactable only if every such group is; it takes touches only if every such
// group blocks them (a group with BlocksRaycasts false lets touches fall through to whatever lies
// beneath). A group with IgnoreParentGroups stops the walk: groups above it do not count.
// Disabled group components count for nothing. Alpha affects drawing only: a fully transparent
// element still takes touches.
#include "engine/core/Component.h"
#include "engine/core/Fwd.h"

namespace engine {

class CanvasGroup final : public Component {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    // The combined effect of the groups on `object` and its ancestors.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);
    static float EffectiveAlpha(const GameObject& object) { return EffectOn(object).alpha; }
    static bool AllowsInteraction(const GameObject& object) { return EffectOn(object).interactable; }
    static bool BlocksRaycastsOn(const GameObject& object) { return EffectOn(object).blocksRaycasts; }
    // Folds the groups on one object into the effect gathered above it (a group that ignores its
    // parents starts afresh), for walks that go down the tree.
    static void Combine(const GameObject& object, Effect& fromAbove);
};

} // namespace engine
