/*
 * Keeps a renderer's material list filled and its registry entry in step with enabling, and
 * resolves shader values from overrides first, then the material. The constructor and both setters
 * create a material where none is given, which lets SharedMaterial() take the front of the list
 * unchecked.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"

namespace engine {

Renderer::Renderer(Kind kind) : _materials{Material::Create()}, _kind(kind) {}

// Also runs for a renderer that was never enabled, whose slot is still NOT_LISTED, so Remove has
// to accept that value.
Renderer::~Renderer() {
    EnabledRegistry<Renderer>::Remove(_registrySlot);
}

void Renderer::OnEnable() {
    EnabledRegistry<Renderer>::Add(*this, _registrySlot);
}

void Renderer::OnDisable() {
    EnabledRegistry<Renderer>::Remove(_registrySlot);
}

// Replaces the first material only; further ones in the list stay.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _materials.front() = material ? std::move(material) : Material::Create();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    if (_materials.empty()) {
        _materials.push_back(Material::Create());
    }
    for (auto& m : _materials) {
        if (!m) {
            m = Material::Create();
        }
    }
}

float Renderer::EffectiveFloat(int id) const {
    // Presence decides, not the value: an override of 0 still wins.
    if (auto v = _overrides.Float(id)) {
        return *v;
    }
    return SharedMaterial()->GetFloat(id);
}

glm::vec4 Renderer::EffectiveVector(int id) const {
    if (auto v = _overrides.Vector(id)) {
        return *v;
    }
    return SharedMaterial()->GetVector(id);
}

GameObject& CreatePrimitive(PrimitiveType type, std::string name, Transform* parent) {
    const char* mesh = type == PrimitiveType::Cube     ? "Cube"
                       : type == PrimitiveType::Sphere ? "Sphere"
                                                       : "Quad";
    GameObject& object = GameObject::Create(name.empty() ? mesh : std::move(name), parent);
    auto& renderer = object.AddComponent<MeshRenderer>(mesh);
    renderer.SetSharedMaterial(Material::Create(std::string(mesh) + " material"));
    return object;
}

} // namespace engine
