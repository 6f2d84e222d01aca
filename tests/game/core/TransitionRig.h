#pragma once
// Builders for the tests of the scene transition, the loader and the game controller: the
// overlay (a canvas, its full-screen mask image with its own material, the transition). The
// screen size a test sets comes from tests/engine/ScreenSize.h.
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UI.h"
#include "game/core/SceneTransition.h"
#include "tests/engine/ScreenSize.h"

#include <memory>
#include <string>

namespace test {

struct Overlay {
    engine::GameObject* root = nullptr;
    CVF::SceneLoading::SceneTransition* transition = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Image* image = nullptr;
    std::shared_ptr<engine::Material> material;

    float Radius() const { return material->GetFloat("_Radius"); }
    float MaxRadius() const { return material->GetFloat("_RadiusMax"); }
    bool CanvasShown() const { return canvas->Enabled(); }
};

// The overlay as a scene would configure it: hidden canvas, linear tweens of `in` and `out`
// seconds. The object is left switched off unless `active` (its creation step runs when it is
// switched on, with every field already set).
inline Overlay MakeOverlay(const std::string& name, engine::Transform* parent, bool active, float in = 1.0f,
                           float out = 1.0f) {
    Overlay o;
    o.root = &engine::GameObject::Create(name, parent);
    o.root->SetActive(false);
    o.canvas = &o.root->AddComponent<engine::Canvas>();
    o.canvas->SetEnabled(false);
    engine::GameObject& mask = engine::CreateUIObject(name + " Mask", &o.root->GetTransform());
    o.image = &mask.AddComponent<engine::Image>();
    o.material = engine::Material::Create(name + " Material", "UI/CircleMask");
    o.image->SetMaterial(o.material);
    o.transition = &o.root->AddComponent<CVF::SceneLoading::SceneTransition>();
    o.transition->m_Canvas = o.canvas;
    o.transition->m_TransitionImage = o.image;
    o.transition->m_TransitInDuration = in;
    o.transition->m_TransitOutDuration = out;
    o.transition->m_TransitInEase = engine::Ease::Linear;
    o.transition->m_TransitOutEase = engine::Ease::Linear;
    o.root->SetActive(active);
    return o;
}

} // namespace test
