#pragma once
// UIPanel: the base of every screen and HUD element. A panel starts hidden (its canvas object
// switched off) and appears with Show and disappears with Hide; both animate on unscaled time,
// so they play at full speed while the game is slowed or paused.
//
//   Hidden  --Show-->  (after m_ShowDelay) Showing  --animation ends-->  Shown (interactable)
//   any     --Hide-->  Hiding (not interactable at once)  --animation ends-->  Hidden
//
// Show moves the panel to the top of its siblings at once, even when its appearance is delayed.
// With m_UsePopAnimation the content (m_PopRect) scales in with OutBack and out with InBack;
// otherwise m_Panel fades. A modal backdrop (m_HasModal, m_ModalCanvasGroup) fades over
// m_AnimateInDuration both ways, except that a popping panel shows it at full alpha at once.
//
// Show and Hide do not look at the current visibility: showing again replays the show from
// alpha 0, hiding a hidden panel replays the hide and calls OnHideCompleted again. A new Show or
// Hide stops the animations and the pending delay of the previous one, so an earlier animation
// never finishes on top of a later one.
//
// Subclasses that override Show/Hide call the base versions; subclasses with their own Awake
// either call UIPanel::Awake first or deliberately replace it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fwd.h"
#include <functional>

namespace CVF::UI {

class UIPanel : public engine::Component {
public:
    engine::ObjectRef<engine::Canvas> m_Canvas;
    engine::ObjectRef<engine::CanvasGroup> m_Panel;
    float m_AnimateInDuration = 0.0f;  // seconds; also the backdrop's fade both ways
    float m_AnimateOutDuration = 0.0f; // seconds
    float m_ShowDelay = 0.0f;          // seconds of unscaled time; 0: none
    bool m_HasModal = false;
    engine::ObjectRef<engine::CanvasGroup> m_ModalCanvasGroup;
    bool m_UsePopAnimation = false;
    engine::ObjectRef<engine::RectTransform> m_PopRect;

    // The rectangle of m_Panel, looked up when the panel is created.
    engine::ObjectRef<engine::RectTransform> PanelRect;

    void Awake() override;

    virtual void Show();
    virtual void Hide();

    // True while the canvas object is active: from the start of the show animation until the end
    // of the hide animation.
    bool IsVisible() const;

    void ShowAfterDelay();
    void PopIn(std::function<void()> onComplete);
    void PopOut(std::function<void()> onComplete);
    void AnimateIn(std::function<void()> onComplete);
    void AnimateOut(std::function<void()> onComplete);

protected:
    // The show animation has finished. The base enables m_Canvas.
    virtual void OnShowCompleted();
    // The hide animation has finished and the canvas object is off. The base does nothing.
    virtual void OnHideCompleted();

private:
    void KillAnimations();
    engine::GameObject* CanvasObject() const;

    engine::Tween _delayTween;
    engine::Tween _contentTween;
    engine::Tween _modalTween;
};

} // namespace CVF::UI
