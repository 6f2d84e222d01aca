#include "game/ui/ArrowAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void ArrowAnimation::Move() {
    _arrowTween.Kill();
    engine::RectTransform* arrow = m_Arrow.Get();
    if (!arrow || !m_PointA || !m_PointB) {
        return;
    }
    engine::ObjectRef<engine::RectTransform> target = arrow;
    auto get = [target] { return target ? target->AnchoredPosition : glm::vec2(0.0f); };
    auto set = [target](glm::vec2 v) {
        if (target) {
            target->AnchoredPosition = v;
        }
    };
    // The jump to A is a tween of no length at the head of the sequence, so a Move called while
    // another is running restarts cleanly from A in the same update.
    engine::Sequence move = engine::Tweens::Sequence();
    move.Append(engine::Tweens::To(get, set, m_PointA->AnchoredPosition, 0.0f))
        .Append(engine::Tweens::To(get, set, m_PointB->AnchoredPosition, m_AnimationDuration))
        .SetLink(arrow->GetGameObject())
        .OnComplete([self = engine::ObjectRef<ArrowAnimation>(this)] {
            if (self) {
                self->OnMoveAnimComplete();
            }
        });
    _arrowTween = move;
}
