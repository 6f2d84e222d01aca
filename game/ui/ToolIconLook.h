#pragma once
// ToolIconLook: the tool-swap button's picture of the tool it hands over. Every frame it shows,
// on m_Icon, the sprite named for the tool the swap panel offered last (none: the icon hidden by
// a clear colour). The names come from the scene, which knows the game's sprites.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Fwd.h"
#include "game/controllers/ArmType.h"
#include "game/ui/Fwd.h"

#include <string>

class ToolIconLook : public engine::Component {
public:
    engine::ObjectRef<SwappingButtonsUIManager> m_Swap;
    engine::ObjectRef<engine::Image> m_Icon;
    std::string m_WaterPipeSprite;
    std::string m_SawBladeSprite;
    std::string m_VacuumPipeSprite;

    const std::string& SpriteOf(Pelloria::Controllers::ArmType tool) const;
    void LateUpdate() override;
};
