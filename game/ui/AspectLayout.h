#pragma once
// AspectLayout: an element placed one way on a portrait canvas and another on a landscape one
// (wider than tall): m_Rect takes m_Portrait's or m_Landscape's anchors, pivot and anchored
// position whenever its root canvas crosses between the two. Its size is left alone, so what
// reads the element's size at its start (a progress frame's full width) is not disturbed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Fwd.h"

#include <glm/glm.hpp>

class AspectLayout : public engine::Component {
public:
    struct Place {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 position{0.0f};
    };

    engine::ObjectRef<engine::RectTransform> m_Rect;
    Place m_Portrait;
    Place m_Landscape;

    void Start() override; // places it for the canvas as it is
    void LateUpdate() override;

private:
    void Apply(bool landscape);
    int _applied = -1; // 0 portrait, 1 landscape, -1 not yet
};
