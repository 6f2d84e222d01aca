/*
 * Covers and uncovers the screen by tweening the mask's radius: 1 to 0 closes it, 0 to 1 opens it.
 * The canvas stays enabled from the start of a covering until an opening completes, so the screen
 * remains covered while scenes are swapped. The first live transition opens the mask on waking.
 */
#include "game/core/SceneTransition.h"

#include "engine/core/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace CVF::SceneLoading {

void SceneTransition::Awake() {
    if (_instance) {
        return; // a live transition already covers the game: this copy stays inert
    }
    _instance = this;
    if (engine::Image* image = m_TransitionImage.Get()) {
        m_SceneTransitionMaterial = image->GetMaterial();
        // A square as wide as the longer side of the screen, so the round mask can cover any
        // orientation.
        const float width = static_cast<float>(engine::Screen::Width());
        const float height = static_cast<float>(engine::Screen::Height());
        if (auto* rect = image->GetComponent<engine::RectTransform>()) {
            const float side = std::max(width, height);
            rect->SizeDelta = {side, side};
        }
        if (m_SceneTransitionMaterial) {
            // The screen's diagonal: 1080 x 1920 gives about 2203, while the square above has a
            // side of 1920.
            m_SceneTransitionMaterial->SetFloat(MAX_RADIUS, std::sqrt(width * width + height * height));
        }
    }
    TransitIn();
}

void SceneTransition::OnApplicationQuit() {
    if (m_SceneTransitionMaterial) {
        m_SceneTransitionMaterial->SetFloat(RADIUS, 0.0f);
        m_SceneTransitionMaterial->SetFloat(MAX_RADIUS, 0.0f);
    }
}

engine::Task<> SceneTransition::TransitOut() {
    _isSceneTransiting = true;
    // Lets a pending delayed call from TransitIn notice a newer covering: if it captured 3 and
    // this makes 4, it leaves the flag set.
    ++_coverings;
    SetCanvasShown(true);
    engine::TaskSource<> done;
    engine::Tweens::Value(1.0f, 0.0f, m_TransitOutDuration, [this](float radius) { SetRadius(radius); })
        .SetEase(m_TransitOutEase)
        .SetLink(GetGameObject())
        .OnComplete([this, done]() mutable {
            done.SetResult();
            OnSceneTransitionOutCompleted.Raise();
        })
        .OnKill([done]() mutable { done.SetResult(); }); // killed mid-way: whoever waits goes on
    return done.GetTask();
}

engine::Task<> SceneTransition::TransitIn() {
    SetCanvasShown(true);
    engine::TaskSource<> done;
    engine::Tweens::Value(0.0f, 1.0f, m_TransitInDuration, [this](float radius) { SetRadius(radius); })
        .SetEase(m_TransitInEase)
        .SetLink(GetGameObject())
        .OnComplete([this, done]() mutable {
            SetCanvasShown(false);
            done.SetResult();
            // The task is already complete here, so whoever waits on it may go on before the flag
            // is cleared and the event raised. The pause ignores the time scale and so also ends
            // in a game slowed or stopped by it.
            engine::Tweens::DelayedCall(
                TRANSIT_IN_COMPLETED_DELAY,
                [this, coverings = _coverings] {
                    // A covering begun during the pause is a new transition: its flag stays.
                    if (coverings == _coverings) {
                        _isSceneTransiting = false;
                    }
                    OnSceneTransitionInCompleted.Raise();
                },
                /*ignoreTimeScale=*/true)
                .SetLink(GetGameObject());
        })
        .OnKill([done]() mutable { done.SetResult(); });
    return done.GetTask();
}

void SceneTransition::SetCanvasShown(bool shown) {
    if (engine::Canvas* canvas = m_Canvas.Get()) {
        canvas->SetEnabled(shown);
    }
}

void SceneTransition::SetRadius(float radius) {
    // Without a material the tween still runs its full time, so the tasks and events keep their
    // timing and only the mask's picture is missing.
    if (m_SceneTransitionMaterial) {
        m_SceneTransitionMaterial->SetFloat(RADIUS, radius);
    }
}

} // namespace CVF::SceneLoading
