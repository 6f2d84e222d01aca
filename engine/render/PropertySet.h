#pragma once
// PropertySet: named float and vector (colour) values of a shader, by property identifier. A
// Material holds one; a Renderer holds another as its per-renderer overrides, which win over its
// material's values.
#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {

class PropertySet {
public:
    void SetFloat(int id, float value);
    void SetVector(int id, glm::vec4 value);
    void SetColor(int id, glm::vec4 value) { SetVector(id, value); }
    std::optional<float> Float(int id) const;
    std::optional<glm::vec4> Vector(int id) const;
    bool Has(int id) const;
    bool IsEmpty() const { return _floats.empty() && _vectors.empty(); }
    void Clear();

private:
    // Few properties per set: flat vectors beat maps and keep reads allocation-free.
    std::vector<std::pair<int, float>> _floats;
    std::vector<std::pair<int, glm::vec4>> _vectors;
};

} // namespace engine
