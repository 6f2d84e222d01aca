#pragma once
// PlantDataItem: what the cycle-end report shows for one kind of tree — its icon, its name and
// its tree template, whose collectables tell how many pieces and how much money a harvested tree
// of that kind brought.
#include "game/farm_land/Fwd.h"

#include <string>

struct PlantDataItem {
    std::string m_PlantIcon; // sprite name
    std::string m_PlantName;
    std::string m_Trees; // the tree template (engine::Templates name)

    // The Trees of the template's library copy; nullptr for an unknown or empty template.
    Pelloria::FarmLand::Trees* TreesTemplate() const;
};
