#include "engine/render/TrailRenderer.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t INITIAL_CAPACITY = 64;
} // namespace

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        return glm::vec3(0.0f);
    }
    return _points[static_cast<std::size_t>(index)].Position;
}

void TrailRenderer::AddPosition(glm::vec3 worldPosition) {
    _points.push_back({worldPosition, Time::Now()});
}

void TrailRenderer::Clear() {
    _points.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::Now();
    // A point expires once it has lived its full lifetime; the oldest points are at the front.
    const auto alive = std::find_if(_points.begin(), _points.end(),
                                    [&](const TrailPoint& p) { return now - p.Time < PointLifetime; });
    _points.erase(_points.begin(), alive);

    if (!Emitting) {
        return;
    }
    const glm::vec3 here = GetTransform().Position();
    if (_points.empty() || glm::distance(here, _points.back().Position) >= MinVertexDistance) {
        // Room for a typical trail at once, rather than growing it point by point while it
        // first fills; expired points are erased from the front, so the room is kept.
        if (_points.capacity() == 0) {
            _points.reserve(INITIAL_CAPACITY);
        }
        _points.push_back({here, now});
    }
}

} // namespace engine
