/*
 * Picks a tool's sprite name and keeps an icon in step with the swap panel. LateUpdate asks the
 * panel for its current arm type, and SpriteOf maps that to a name, with an empty name meaning
 * nothing to show.
 */
#include "game/ui/ToolIconLook.h"

#include "engine/ui/Image.h"

#include "game/ui/SwappingButtonsUIManager.h"

const std::string& ToolIconLook::SpriteOf(Pelloria::Controllers::ArmType tool) const {
    using Pelloria::Controllers::ArmType;
    // Static because the result is a reference: the empty string has to outlive the call.
    static const std::string none;
    switch (tool) {
    case ArmType::WaterPipe:
        return m_WaterPipeSprite;
    case ArmType::SawBlade:
        return m_SawBladeSprite;
    case ArmType::VacuumPipe:
        return m_VacuumPipeSprite;
    case ArmType::None:
        break;
    }
    return none;
}

void ToolIconLook::LateUpdate() {
    const SwappingButtonsUIManager* swap = m_Swap.Get();
    engine::Image* icon = m_Icon.Get();
    if (!swap || !icon) {
        return;
    }
    const std::string& sprite = SpriteOf(swap->CurrentArmType());
    if (icon->Sprite != sprite) {
        icon->Sprite = sprite;
    }
    // Only alpha is written, so the icon keeps the tint it already has.
    icon->Color.a = sprite.empty() ? 0.0f : 1.0f;
}
