#pragma once
// CycleEndReportData: what the cycle-end report knows about each kind of tree — the row's icon,
// its title and the tree template whose collectables give the row's numbers. One asset lists
// every tree type a field can hold.
#include "game/farm_land/PlantDataItem.h"
#include "game/farm_land/TreeEnums.h"
#include "game/utilities/SerializedDictionary.h"

class CycleEndReportData {
public:
    using ItemMap = Corvane::Utilities::SerializedDictionary<Pelloria::FarmLand::TreeType, PlantDataItem>;

    ItemMap m_Items;

    const ItemMap& Items() const { return m_Items; }
};
