#pragma once
// RandomPoints: scatters points over a sector of a ring in the XY plane, keeping each more than
// twice the point radius away from every earlier one (a Poisson-disk style sampler).
//
// Each point costs at most m_maxIteration candidate draws. When none of them is free the last
// candidate is returned anyway and counted in BadPointsCount, so a sector too small for the
// requested spacing still yields points. Points come from the global generator (RandomNumber).
#include <glm/glm.hpp>

#include <vector>

namespace Corvane::Utilities {

class RandomPoints {
public:
    // Which side of the Y axis the sector lies on.
    enum class DirectionOverride { Negative = -1, None = 0, Positive = 1 };

    RandomPoints(float minAngle, float maxAngle, float minMagnitude, float maxMagnitude, float pointRadius,
                 int maxIteration);

    DirectionOverride directionOverride = DirectionOverride::None; // None: a random side per candidate
    std::vector<glm::vec3> GeneratedPointsCache;                   // every point returned so far, in order

    int BadPointsCount() const { return _badPointsCount; } // points that broke the spacing
    int TotalPointsGenerated() const { return static_cast<int>(GeneratedPointsCache.size()); }

    // The next point, also appended to GeneratedPointsCache.
    glm::vec3 GetNext();

private:
    glm::vec3 GetRandomPointInPartialDisk() const;
    bool IsPointValid(glm::vec3 point) const;

    float _minAngle, _maxAngle;         // degrees
    float _minMagnitude, _maxMagnitude; // inner and outer radius of the ring
    float _pointRadius;                 // free radius around each point
    int _maxIteration;                  // candidate draws per point
    int _badPointsCount = 0;
};

} // namespace Corvane::Utilities
