/*
 * Reads and writes the main colour under one cached property id, and keeps the shader's effect
 * declaration until the declarations' counter moves.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {
int ColorId() {
    static const int id = ShaderProperty::ToId("_Color");
    return id;
}
} // namespace

glm::vec4 Material::Color() const {
    return _properties.Vector(ColorId()).value_or(glm::vec4(1.0f));
}

void Material::SetColor(glm::vec4 color) {
    _properties.SetVector(ColorId(), color);
}

const MeshEffectProperties& Material::Effects() const {
    // The stored counter starts at 0 and the declarations' at 1, so the first call looks up.
    if (_effectsGeneration != MeshEffects::Generation()) {
        _effects = &MeshEffects::Of(_shader);
        _effectsGeneration = MeshEffects::Generation();
    }
    return *_effects;
}

} // namespace engine
