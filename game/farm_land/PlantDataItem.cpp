/*
 * Resolves the stored template name to its Trees component, giving nullptr when the library or the
 * component is not found.
 */
#include "game/farm_land/PlantDataItem.h"

#include "game/farm_land/Trees.h"

#include "engine/core/Template.h"

Pelloria::FarmLand::Trees* PlantDataItem::TreesTemplate() const {
    if (m_Trees.empty()) {
        return nullptr;
    }
    engine::GameObject* library = engine::Templates::Library(m_Trees);
    return library ? library->GetComponent<Pelloria::FarmLand::Trees>() : nullptr;
}
