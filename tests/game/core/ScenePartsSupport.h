#pragma once
// The parts of a level scene that the field, the trees, the collectables, the tank and the
// start-up mode reach through their Instance, as the real components.
//
// The steering target, the tank, the tool tips and the grass field only answer questions here:
// their objects are switched off once created, so they keep the Instance their creation step set
// but never step, and a test sets what they answer (IsMoving, the tank's content, a tip's reach).
// The tool-swap button is a live panel, so an offer shows it and Offered() tells which tool.
// Make them before the first frame: their listeners subscribe at their starts.
#include "game/controllers/EnergyController.h"
#include "game/controllers/TargetController.h"
#include "game/controllers/tip/SawBladeController.h"
#include "game/controllers/tip/WaterPipeController.h"
#include "game/farm_land/GrassFieldController.h"
#include "game/ui/SwappingButtonsUIManager.h"
#include "tests/game/ui/HudTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"

namespace scene_parts {

using Pelloria::Controllers::ArmType;

// Switches `component`'s object off after its creation step ran.
template <class T> T& Answering(T& component) {
    component.GetGameObject().SetActive(false);
    return component;
}

inline Pelloria::Controllers::TargetController& AddTarget(bool moving = true) {
    engine::GameObject& go = engine::GameObject::Create("Target");
    go.AddComponent<engine::Rigidbody>();
    auto& target = Answering(go.AddComponent<Pelloria::Controllers::TargetController>());
    target.SetIsMoving(moving);
    return target;
}

// A tank holding `content`; its OnEnergyTankEmpty is raised by the test.
inline Pelloria::Controllers::EnergyController& AddTank(float content = 100.0f) {
    auto& tank =
        Answering(engine::GameObject::Create("Tank").AddComponent<Pelloria::Controllers::EnergyController>());
    tank.m_CurrentEnergyAmount = content;
    return tank;
}

// A saw blade whose cutting collider has `radius`.
inline Pelloria::Controllers::Tip::SawBladeController& AddSaw(float radius) {
    engine::GameObject& go = engine::GameObject::Create("Saw");
    auto& ball = go.AddComponent<engine::SphereCollider>();
    ball.SetIsTrigger(true);
    ball.SetRadius(radius);
    auto& saw = Answering(go.AddComponent<Pelloria::Controllers::Tip::SawBladeController>());
    saw.m_SphereCollider = ball;
    return saw;
}

// A water pipe at the origin whose spray reaches `reach` (its box point that far along x).
inline Pelloria::Controllers::Tip::WaterPipeController& AddWaterPipe(float reach) {
    auto& pipe = Answering(
        engine::GameObject::Create("Pipe").AddComponent<Pelloria::Controllers::Tip::WaterPipeController>());
    pipe.m_BoxColliderPos = {reach, 0.0f};
    return pipe;
}

inline Pelloria::Controllers::GrassFieldController& AddGrassField() {
    return Answering(
        engine::GameObject::Create("Grass").AddComponent<Pelloria::Controllers::GrassFieldController>());
}

// The HUD's tool-swap button with its Next button, hidden until something offers a tool.
inline SwappingButtonsUIManager& AddSwapButton() {
    return hud_test::MakePanel<SwappingButtonsUIManager>(
        "Swap", [](auto& panel, engine::GameObject& content) {
            panel.m_NextButton =
                engine::CreateUIObject("Next", &content.GetTransform()).AddComponent<engine::Button>();
        });
}

// The tool the button shows; None while it is hidden.
inline ArmType Offered(const SwappingButtonsUIManager& swap) {
    return swap.IsVisible() ? swap.CurrentArmType() : ArmType::None;
}

} // namespace scene_parts
