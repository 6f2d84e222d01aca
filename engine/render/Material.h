#pragma once
// Material: a shader's name and its property values. Materials are shared: every renderer or
// image that holds the same std::shared_ptr<Material> sees a change at once. A renderer that must
// differ alone uses its per-renderer overrides instead (Renderer::SetPropertyBlock).
//
// Material DOES NOT draw; a render back end reads it.
#include "engine/render/MeshEffects.h"
#include "engine/render/PropertySet.h"
#include "engine/render/ShaderProperty.h"

#include <memory>
#include <string>

namespace engine {

class Material {
public:
    explicit Material(std::string name = "Default", std::string shader = "Standard")
        : _name(std::move(name)), _shader(std::move(shader)) {}
    static std::shared_ptr<Material> Create(std::string name = "Default", std::string shader = "Standard") {
        return std::make_shared<Material>(std::move(name), std::move(shader));
    }

    const std::string& Name() const { return _name; }
    const std::string& Shader() const { return _shader; }

    void SetFloat(int id, float value) { _properties.SetFloat(id, value); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderProperty::ToId(name), value); }
    float GetFloat(int id) const { return _properties.Float(id).value_or(0.0f); } // 0 when unset
    float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::ToId(name)); }
    void SetVector(int id, glm::vec4 value) { _properties.SetVector(id, value); }
    glm::vec4 GetVector(int id) const { return _properties.Vector(id).value_or(glm::vec4(0.0f)); }
    bool HasProperty(int id) const { return _properties.Has(id); }

    // The main colour ("_Color"), white by default.
    glm::vec4 Color() const;
    void SetColor(glm::vec4 color);

    const PropertySet& Properties() const { return _properties; }

    // What its shader's properties do to a mesh (MeshEffects.h), looked up again only after a
    // declaration changed.
    const MeshEffectProperties& Effects() const;

private:
    std::string _name;
    std::string _shader;
    PropertySet _properties;
    mutable const MeshEffectProperties* _effects = nullptr;
    mutable unsigned _effectsGeneration = 0;
};

} // namespace engine
