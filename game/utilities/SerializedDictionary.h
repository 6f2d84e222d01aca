#pragma once
// SerializedDictionary: a dictionary that is stored with a scene or data asset as two parallel
// lists, keyData and valueData, because a stored file holds lists and not hash tables.
//
// The store calls OnBeforeStore before writing the lists and OnAfterLoad after reading them. In
// between, the dictionary is an ordinary std::unordered_map: its lists are only a snapshot and
// are not kept in step with later changes. The lists follow the map's own enumeration order.
// Grid-cell keys (glm::ivec3) need a hasher, e.g. std::hash from <glm/gtx/hash.hpp>.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Corvane::Utilities {

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class SerializedDictionary : public std::unordered_map<K, V, Hash, KeyEqual> {
public:
    using Map = std::unordered_map<K, V, Hash, KeyEqual>;
    using Map::Map;

    std::vector<K> keyData;
    std::vector<V> valueData;

    // Before storing: the lists become the entries, in enumeration order.
    void OnBeforeStore() {
        keyData.clear();
        valueData.clear();
        keyData.reserve(this->size());
        valueData.reserve(this->size());
        for (const auto& [key, value] : static_cast<const Map&>(*this)) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // After loading: the entries become keyData[i] -> valueData[i] while both lists have an i;
    // a later duplicate key overwrites an earlier one, surplus list elements are ignored.
    void OnAfterLoad() {
        this->clear();
        const std::size_t count = std::min(keyData.size(), valueData.size());
        for (std::size_t i = 0; i < count; ++i) {
            this->insert_or_assign(keyData[i], valueData[i]);
        }
    }
};

} // namespace Corvane::Utilities
