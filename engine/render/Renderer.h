#pragma once
// Renderers: what an object looks like, as data that a render back end draws (the headless build
// draws nothing). A renderer shows its mesh with its shared material; per-renderer overrides
// (a PropertySet) win over the material's values for that renderer alone.
//
// While enabled on an active object a renderer is listed in EnabledRegistry<Renderer>, with its
// Kind, so a back end finds what to draw without searching the world or casting. A subclass
// that overrides OnEnable or OnDisable calls the base's.
#include "engine/core/GameObject.h"
#include "engine/render/EnabledRegistry.h"
#include "engine/render/Material.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer : public Component {
public:
    enum class Kind : unsigned char { Other, Mesh, SkinnedMesh, Trail }; // which subclass it is

    ~Renderer() override;
    Kind GetKind() const { return _kind; }

    const std::shared_ptr<Material>& SharedMaterial() const { return _materials.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Per-renderer overrides: read a copy, change it, write it back.
    void GetPropertyBlock(PropertySet& out) const { out = _overrides; }
    void SetPropertyBlock(const PropertySet& block) { _overrides = block; }
    bool HasPropertyBlock() const { return !_overrides.IsEmpty(); }
    void ClearPropertyBlock() { _overrides.Clear(); }
    const PropertySet& Overrides() const { return _overrides; }

    // What the renderer shows for a property: its override, else its material's value.
    float EffectiveFloat(int id) const;
    glm::vec4 EffectiveVector(int id) const;

    bool Visible() const { return IsActiveAndEnabled(); }

    // Whether the outline effect draws around this renderer (an Outline component on its object
    // sets it). The outline shows only while the main camera's OutlineEffect is on as well.
    bool OutlineEnabled() const { return _outlineEnabled; }
    void SetOutlineEnabled(bool enabled) { _outlineEnabled = enabled; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Renderer(Kind kind = Kind::Other);

private:
    std::vector<std::shared_ptr<Material>> _materials;
    PropertySet _overrides;
    bool _outlineEnabled = false;
    Kind _kind;
    std::size_t _registrySlot = EnabledRegistry<Renderer>::NOT_LISTED;
};

// A renderer of a named mesh ("Cube", "Sphere", or a mesh the content layer builds).
class MeshRenderer : public Renderer {
public:
    explicit MeshRenderer(std::string mesh = "Cube") : Renderer(Kind::Mesh), _mesh(std::move(mesh)) {}
    const std::string& Mesh() const { return _mesh; }
    void SetMesh(std::string mesh) { _mesh = std::move(mesh); }

private:
    std::string _mesh;
};

enum class PrimitiveType { Cube, Sphere, Quad };

// Makes an object with a mesh renderer of the primitive and a material of its own.
GameObject& CreatePrimitive(PrimitiveType type, std::string name = "", Transform* parent = nullptr);

} // namespace engine
