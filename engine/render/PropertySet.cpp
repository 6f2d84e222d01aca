/*
 * Keeps shader values in two unordered lists of id and value pairs, one for floats and one for
 * vectors. A setter overwrites the pair that has its id or appends one, so an id occurs at most
 * once per list. The lists are independent: one id may hold both a float and a vector, and typed
 * reads look only in their own list.
 */
#include "engine/render/PropertySet.h"

#include <algorithm>

namespace engine {
namespace {
template <class V> auto FindId(V& list, int id) {
    return std::find_if(list.begin(), list.end(), [id](const auto& p) { return p.first == id; });
}
} // namespace

void PropertySet::SetFloat(int id, float value) {
    if (auto it = FindId(_floats, id); it != _floats.end()) {
        it->second = value;
    } else {
        _floats.emplace_back(id, value);
    }
}

void PropertySet::SetVector(int id, glm::vec4 value) {
    if (auto it = FindId(_vectors, id); it != _vectors.end()) {
        it->second = value;
    } else {
        _vectors.emplace_back(id, value);
    }
}

std::optional<float> PropertySet::Float(int id) const {
    auto it = FindId(_floats, id);
    return it == _floats.end() ? std::nullopt : std::optional<float>(it->second);
}

std::optional<glm::vec4> PropertySet::Vector(int id) const {
    auto it = FindId(_vectors, id);
    return it == _vectors.end() ? std::nullopt : std::optional<glm::vec4>(it->second);
}

bool PropertySet::Has(int id) const {
    return FindId(_floats, id) != _floats.end() || FindId(_vectors, id) != _vectors.end();
}

void PropertySet::Clear() {
    _floats.clear();
    _vectors.clear();
}

} // namespace engine
