#pragma once
// SkinnedMeshRenderer: a renderer of a deforming mesh, with the mesh's named blend shapes and
// their weights. A weight runs from 0 (the shape has no effect) to 100 (fully applied); the back
// end deforms the mesh by them.
//
//     auto index = nozzle.GetBlendShapeIndex("Widen"); // -1 when the mesh has no such shape
//     nozzle.SetBlendShapeWeight(0, 50.0f);            // the first shape, half way
//
// Weights outside 0..100 are clamped; an index outside the mesh's shapes is ignored on write
// and reads as 0, so a nozzle whose mesh lacks the shape simply does not deform.
//
// SkinnedMeshRenderer DOES NOT animate bones or mix animations; it holds the weights.
#include "engine/render/Renderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    explicit SkinnedMeshRenderer(std::string mesh = "", std::vector<std::string> blendShapes = {});

    const std::string& Mesh() const { return _mesh; }
    // A new mesh brings its own blend shapes, all at weight 0.
    void SetMesh(std::string mesh, std::vector<std::string> blendShapes);

    int BlendShapeCount() const { return static_cast<int>(_shapes.size()); }
    int GetBlendShapeIndex(std::string_view name) const;   // -1 when absent
    const std::string& GetBlendShapeName(int index) const; // "" when out of range
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

private:
    struct BlendShape {
        std::string name;
        float weight = 0.0f;
    };
    bool InRange(int index) const { return index >= 0 && index < BlendShapeCount(); }

    std::string _mesh;
    std::vector<BlendShape> _shapes;
};

} // namespace engine
