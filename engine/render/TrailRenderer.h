#pragma once
// TrailRenderer: a ribbon left behind a moving object. Every LateUpdate it drops the points older
// than PointLifetime and, while Emitting, lays a new point at its object's world position once
// that is at least MinVertexDistance from the newest point. The back end draws a ribbon through
// the points, oldest first, from StartWidth at the newest to EndWidth at the oldest.
//
// Switching the component (or its object) on starts an empty trail, so an object that was moved
// while switched off leaves no streak from its old place. Ages are in scaled time.
//
// The point list grows while the trail lengthens and then keeps its capacity: a trail that has
// reached its length allocates nothing. Clear keeps the capacity too.
//
// TrailRenderer DOES NOT smooth, simplify or collide its points.
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace engine {

struct TrailPoint {
    glm::vec3 Position{0.0f}; // world
    double Time = 0.0;        // Time::Now() when it was laid
};

class TrailRenderer : public Renderer {
public:
    bool Emitting = true;
    float PointLifetime = 5.0f;     // seconds a point lives
    float MinVertexDistance = 0.1f; // world units between laid points
    float StartWidth = 1.0f;
    float EndWidth = 0.0f;

    std::span<const TrailPoint> Points() const { return _points; } // oldest first
    int PositionCount() const { return static_cast<int>(_points.size()); }
    glm::vec3 GetPosition(int index) const;    // oldest first; the origin when out of range
    void AddPosition(glm::vec3 worldPosition); // lays a point now, whatever the distance
    void Clear();

    TrailRenderer() : Renderer(Kind::Trail) {}

    void OnEnable() override {
        Renderer::OnEnable();
        Clear();
    }
    void LateUpdate() override;

private:
    std::vector<TrailPoint> _points;
};

} // namespace engine
