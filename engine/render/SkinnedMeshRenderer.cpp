/*
 * Stores blend shape weights by position in the list given with the mesh. Names are resolved to
 * indices by a linear search, and reads and writes check the index first. SetMesh rebuilds the
 * list, so an index obtained earlier may then mean another shape or none.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer(std::string mesh, std::vector<std::string> blendShapes)
    : Renderer(Kind::SkinnedMesh) {
    SetMesh(std::move(mesh), std::move(blendShapes));
}

void SkinnedMeshRenderer::SetMesh(std::string mesh, std::vector<std::string> blendShapes) {
    _mesh = std::move(mesh);
    _shapes.clear();
    _shapes.reserve(blendShapes.size());
    for (auto& name : blendShapes) {
        _shapes.push_back({std::move(name), 0.0f});
    }
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < _shapes.size(); ++i) {
        if (_shapes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string& SkinnedMeshRenderer::GetBlendShapeName(int index) const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string none;
    return InRange(index) ? _shapes[static_cast<std::size_t>(index)].name : none;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    // NaN is refused here since std::clamp would let it through: its comparisons are all false.
    if (!InRange(index) || std::isnan(weight)) {
        return;
    }
    _shapes[static_cast<std::size_t>(index)].weight = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return InRange(index) ? _shapes[static_cast<std::size_t>(index)].weight : 0.0f;
}

} // namespace engine
