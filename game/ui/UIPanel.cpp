/*
 * Runs a panel's show and hide as tween chains whose state changes happen in completion callbacks.
 * Show, at once or through its delay tween, reaches ShowAfterDelay, which switches the canvas
 * object on and starts the content animation; Hide starts the opposite one directly. Both hand a
 * callback to the pop or fade helper, and _contentTween carries it, so the content animation alone
 * decides when the panel becomes interactable or is switched off. The backdrop runs beside it in
 * _modalTween and reports nothing. Callbacks hold an ObjectRef to the panel and do nothing once it
 * is gone.
 */
#include "game/ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace CVF::UI {

namespace {

// A fade of a canvas group's alpha on unscaled time, dying with the group. A missing group
// still waits out the duration, so the panel's steps keep their timing.
engine::Tween FadeGroup(const engine::ObjectRef<engine::CanvasGroup>& group, float to, float duration) {
    engine::CanvasGroup* target = group.Get();
    if (target == nullptr) {
        return engine::Tweens::DelayedCall(
            duration, [] {}, true);
    }
    // The getter and setter hold a checked reference instead of the raw pointer, so a step that
    // runs after the group is destroyed reads 0 and writes nothing.
    engine::ObjectRef<engine::CanvasGroup> ref(target);
    return engine::Tweens::To([ref] { return ref ? ref->Alpha : 0.0f; },
                              [ref](float alpha) {
                                  if (ref) {
                                      ref->Alpha = alpha;
                                  }
                              },
                              to, duration)
        .SetUpdate(true)
        .SetLink(*target);
}

} // namespace

void UIPanel::Awake() {
    if (m_Panel) {
        PanelRect = m_Panel->GetGameObject().GetComponent<engine::RectTransform>();
        m_Panel->Interactable = false;
    }
    if (engine::GameObject* canvasObject = CanvasObject()) {
        canvasObject->SetActive(false);
    }
}

engine::GameObject* UIPanel::CanvasObject() const {
    return m_Canvas ? &m_Canvas->GetGameObject() : nullptr;
}

bool UIPanel::IsVisible() const {
    const engine::GameObject* canvasObject = CanvasObject();
    return canvasObject != nullptr && canvasObject->ActiveSelf();
}

// Runs first in Show and Hide. Dropping _contentTween also drops the completion callback it
// carries, which would otherwise apply the end state of the interrupted animation.
void UIPanel::KillAnimations() {
    _delayTween.Kill();
    _contentTween.Kill();
    _modalTween.Kill();
}

void UIPanel::Show() {
    // A show interrupts whatever the previous show or hide was still doing, so a pending delay
    // or an unfinished hide can never switch the panel off after it was shown again.
    KillAnimations();
    // Cleared before the delay, so a panel that is still active when shown again stays transparent
    // while it waits.
    if (m_Panel) {
        m_Panel->Alpha = 0.0f;
    }
    // A delay of zero or less runs ShowAfterDelay inside this call, so IsVisible is already true
    // when Show returns, given a canvas. With a delay of 0.5 a hidden panel stays invisible for
    // that half second.
    if (m_ShowDelay > 0.0f) {
        engine::ObjectRef<UIPanel> self(this);
        _delayTween = engine::Tweens::DelayedCall(
                          m_ShowDelay,
                          [self] {
                              if (self) {
                                  self->ShowAfterDelay();
                              }
                          },
                          true)
                          .SetLink(GetGameObject());
    } else {
        ShowAfterDelay();
    }
    GetTransform().SetAsLastSibling();
}

void UIPanel::ShowAfterDelay() {
    if (engine::GameObject* canvasObject = CanvasObject()) {
        canvasObject->SetActive(true);
        m_Canvas->SetEnabled(true);
    }
    // Raycasts are blocked from the start of the animation, while Interactable waits for its end.
    if (m_Panel) {
        m_Panel->BlocksRaycasts = true;
    }
    if (m_HasModal) {
        _modalTween.Kill();
        if (m_UsePopAnimation) {
            if (m_ModalCanvasGroup) {
                m_ModalCanvasGroup->Alpha = 1.0f;
            }
        } else {
            // FadeGroup starts from the alpha it finds. Without this reset, a backdrop left at 0.4
            // by an interrupted hide would fade in from 0.4 rather than from 0.
            if (m_ModalCanvasGroup) {
                m_ModalCanvasGroup->Alpha = 0.0f;
            }
            _modalTween = FadeGroup(m_ModalCanvasGroup, 1.0f, m_AnimateInDuration);
        }
    }
    engine::ObjectRef<UIPanel> self(this);
    auto shown = [self] {
        if (!self) {
            return;
        }
        // Set before the hook runs, so an override of OnShowCompleted finds the panel
        // interactable.
        if (self->m_Panel) {
            self->m_Panel->Interactable = true;
        }
        self->OnShowCompleted();
    };
    if (m_UsePopAnimation) {
        PopIn(std::move(shown));
    } else {
        AnimateIn(std::move(shown));
    }
}

void UIPanel::Hide() {
    KillAnimations();
    // No button of the screen reacts while it goes away.
    if (m_Panel) {
        m_Panel->Interactable = false;
    }
    if (m_HasModal) {
        _modalTween = FadeGroup(m_ModalCanvasGroup, 0.0f, m_AnimateInDuration);
    }
    engine::ObjectRef<UIPanel> self(this);
    auto hidden = [self] {
        if (!self) {
            return;
        }
        if (self->m_Panel) {
            self->m_Panel->BlocksRaycasts = false;
        }
        // The canvas object goes off before the hook, so an override of OnHideCompleted sees
        // IsVisible as false.
        if (engine::GameObject* canvasObject = self->CanvasObject()) {
            canvasObject->SetActive(false);
        }
        self->OnHideCompleted();
    };
    if (m_UsePopAnimation) {
        PopOut(std::move(hidden));
    } else {
        AnimateOut(std::move(hidden));
    }
}

// Scales the content up from zero. Show left m_Panel at alpha 0 and no fade runs in this mode, so
// the alpha has to be set to 1 here or the scaling would be invisible.
void UIPanel::PopIn(std::function<void()> onComplete) {
    if (m_Panel) {
        m_Panel->Alpha = 1.0f;
    }
    _contentTween.Kill();
    // Without a rectangle to scale, a plain delay of the same length still delivers the callback,
    // so the show always reaches its completion step.
    if (!m_PopRect) {
        _contentTween = engine::Tweens::DelayedCall(m_AnimateInDuration, std::move(onComplete), true);
        return;
    }
    engine::Transform& pop = m_PopRect->GetTransform();
    pop.SetLocalScale(glm::vec3(0.0f));
    _contentTween = engine::Tweens::LocalScale(pop, glm::vec3(1.0f), m_AnimateInDuration)
                        .SetEase(engine::Ease::OutBack)
                        .SetUpdate(true)
                        .OnComplete(std::move(onComplete));
}

void UIPanel::PopOut(std::function<void()> onComplete) {
    _contentTween.Kill();
    if (!m_PopRect) {
        _contentTween = engine::Tweens::DelayedCall(m_AnimateOutDuration, std::move(onComplete), true);
        return;
    }
    // Only the target scale is given, so a hide that interrupts a pop at scale 0.6 shrinks from
    // 0.6.
    _contentTween =
        engine::Tweens::LocalScale(m_PopRect->GetTransform(), glm::vec3(0.0f), m_AnimateOutDuration)
            .SetEase(engine::Ease::InBack)
            .SetUpdate(true)
            .OnComplete(std::move(onComplete));
}

void UIPanel::AnimateIn(std::function<void()> onComplete) {
    _contentTween.Kill();
    // FadeGroup returns a timed tween even when m_Panel is empty, so onComplete is attached and
    // the show completes either way.
    _contentTween = FadeGroup(m_Panel, 1.0f, m_AnimateInDuration).OnComplete(std::move(onComplete));
}

void UIPanel::AnimateOut(std::function<void()> onComplete) {
    _contentTween.Kill();
    _contentTween = FadeGroup(m_Panel, 0.0f, m_AnimateOutDuration).OnComplete(std::move(onComplete));
}

void UIPanel::OnShowCompleted() {
    if (m_Canvas) {
        m_Canvas->SetEnabled(true);
    }
}

void UIPanel::OnHideCompleted() {}

} // namespace CVF::UI
