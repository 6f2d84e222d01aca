#pragma once
// DragHintHand: the first-play hint's finger, sliding to and fro over the joystick to show the
// drag: m_Hand's anchored position swings m_Swing canvas units either side of where the scene
// put it, once every m_Period seconds of real time, while its object is active.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Fwd.h"

#include <glm/glm.hpp>

class DragHintHand : public engine::Component {
public:
    engine::ObjectRef<engine::RectTransform> m_Hand;
    glm::vec2 m_Swing{110.0f, 0.0f};
    float m_Period = 1.6f; // seconds

    void Start() override;
    void LateUpdate() override;

private:
    glm::vec2 _home{0.0f};
    float _time = 0.0f;
};
