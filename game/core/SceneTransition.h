#pragma once
// SceneTransition: the full-screen mask that hides a scene swap. Covering (TransitOut) closes the
// mask over the running scene; uncovering (TransitIn) opens it on the new one. The mask is a
// material on a full-screen image: "_Radius" runs from 1 (scene fully visible) to 0 (screen
// fully covered) and "_RadiusMax" holds the screen's diagonal in pixels.
//
// Only the first live transition registers. A later copy (for example one that a reloaded scene
// brings along while the first is kept across loads) stays inert: it neither registers nor
// animates. The registered transition opens the mask as soon as it is created, so the first
// scene of the application appears with the uncovering animation.
//
// The covering and uncovering tweens run on scaled game time (at a time scale of 0 they stand
// still); only the 0.2 s pause after uncovering, before the transition reports that it is done,
// runs on real time. The tweens are linked to this object, so a transition that dies mid-way
// neither writes nor reports again; its tasks then complete without the events.
//
// SceneTransition DOES NOT load scenes (SceneLoader does) and keeps no guard against
// overlapping transitions: a second TransitOut during one restarts the covering.
//
// Owns: the mask material's radius.
// Listens to: nothing: SceneLoader calls TransitOut and TransitIn.
// Raises: OnSceneTransitionOutCompleted, OnSceneTransitionInCompleted.
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/render/Fwd.h"
#include "engine/routines/Task.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <memory>

namespace CVF::SceneLoading {

class SceneTransition : public engine::Component {
public:
    static constexpr float TRANSIT_IN_COMPLETED_DELAY = 0.2f; // real seconds after the mask is open

    engine::ObjectRef<engine::Canvas> m_Canvas;         // the overlay; enabled while a transition runs
    engine::ObjectRef<engine::Image> m_TransitionImage; // full-screen; its material draws the mask
    // The durations and eases are the scene's; these stand in until it sets them.
    float m_TransitInDuration = 0.5f;  // seconds of uncovering, scaled time
    float m_TransitOutDuration = 0.5f; // seconds of covering, scaled time
    engine::Ease m_TransitInEase = engine::DEFAULT_EASE;
    engine::Ease m_TransitOutEase = engine::DEFAULT_EASE;

private:
    static inline engine::ObjectRef<SceneTransition> _instance;

public:
    // The registered transition: read by anyone, written only by registration.
    static inline const engine::ObjectRef<SceneTransition>& Instance = _instance;

    // True from the start of a covering until 0.2 s (real time) after the following uncovering
    // has finished. The pause after an earlier uncovering, still running when a covering
    // begins, reports its uncovering but leaves the flag to the new transition.
    bool IsSceneTransiting() const { return _isSceneTransiting; }

    engine::Event<> OnSceneTransitionInCompleted;  // 0.2 s after the screen is fully uncovered
    engine::Event<> OnSceneTransitionOutCompleted; // when the screen is fully covered

    // The image's material, taken at registration; empty on an inert copy.
    std::shared_ptr<engine::Material> m_SceneTransitionMaterial;

    static inline const int RADIUS = engine::ShaderProperty::ToId("_Radius");
    static inline const int MAX_RADIUS = engine::ShaderProperty::ToId("_RadiusMax");

    // Registers this transition unless a live one is registered, sizes the mask to the screen and
    // starts uncovering.
    void Awake() override;
    // Resets the mask's parameters to 0 if this transition took the material.
    void OnApplicationQuit() override;

    // Covers the screen; the task completes when the covering tween has finished (or died).
    engine::Task<> TransitOut();
    // Uncovers the screen; the task completes when the uncovering tween has finished (or died),
    // before the 0.2 s pause after which OnSceneTransitionInCompleted is raised.
    engine::Task<> TransitIn();

private:
    void SetCanvasShown(bool shown);
    void SetRadius(float radius);

    bool _isSceneTransiting = false;
    std::uint32_t _coverings = 0; // coverings begun so far
};

} // namespace CVF::SceneLoading
