#pragma once
// ArmController: the segmented arm as a whole and the tool it carries.
//
// So far this holds only what the level flow and the economy read: the scene's instance, the
// active tool and the event that announces the tool to show. The pieces, the chain solver and
// the tool swapping join it with the arm itself.
#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "game/controllers/ArmType.h"

namespace Pelloria::Controllers {

class ArmController : public engine::Component {
public:
    // The scene's arm, set in its creation step.
    static inline engine::ObjectRef<ArmController> Instance;

    // The active tool. The creation step sets it to the water pipe, whatever the scene held.
    ArmType m_ActiveArm = ArmType::WaterPipe;
    // Raised when the tool to show has been settled.
    engine::Event<ArmType> OnArmStateChanged;

    ArmType ActiveArm() const { return m_ActiveArm; }
    void SetActiveArm(ArmType armType) { m_ActiveArm = armType; }

    void Awake() override {
        Instance = this;
        m_ActiveArm = ArmType::WaterPipe;
    }
};

} // namespace Pelloria::Controllers
