#pragma once
// CollectableValue: the money one collectable is worth, a small asset that several collectables
// share (every money bundle of a level points at the same one).
#include <cstdint>

namespace Plant_Data {

class CollectableValue {
public:
    std::int32_t m_Value = 0;

    std::int32_t Value() const { return m_Value; }
};

} // namespace Plant_Data
