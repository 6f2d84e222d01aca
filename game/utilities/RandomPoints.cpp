#include "game/utilities/RandomPoints.h"

#include "game/utilities/RandomNumber.h"

#include <cmath>

namespace Corvane::Utilities {

RandomPoints::RandomPoints(float minAngle, float maxAngle, float minMagnitude, float maxMagnitude,
                           float pointRadius, int maxIteration)
    : _minAngle(minAngle), _maxAngle(maxAngle), _minMagnitude(minMagnitude), _maxMagnitude(maxMagnitude),
      _pointRadius(pointRadius), _maxIteration(maxIteration) {}

// The unit vector (s, 0, 0) turned about +z by s * angle: (cos a, sin a) on the positive side,
// its mirror image across the Y axis, (-cos a, sin a), on the negative side.
glm::vec3 RandomPoints::GetRandomPointInPartialDisk() const {
    const float angle = RandomNumber::GetNextRandomNumber(_minAngle, _maxAngle);
    const float magnitude = RandomNumber::GetNextRandomNumber(_minMagnitude, _maxMagnitude);
    const float side = directionOverride != DirectionOverride::None
                           ? static_cast<float>(directionOverride)
                           : static_cast<float>(RandomNumber::GetRandomPositiveNegative());
    const float radians = glm::radians(angle);
    return glm::vec3(side * std::cos(radians), std::sin(radians), 0.0f) * magnitude;
}

bool RandomPoints::IsPointValid(glm::vec3 point) const {
    const float minDistance = 2.0f * _pointRadius;
    for (const glm::vec3& other : GeneratedPointsCache) {
        if (!(glm::distance(point, other) > minDistance)) {
            return false;
        }
    }
    return true;
}

glm::vec3 RandomPoints::GetNext() {
    glm::vec3 point(0.0f);
    bool valid = false;
    for (int i = 0; i < _maxIteration && !valid; ++i) {
        point = GetRandomPointInPartialDisk();
        valid = IsPointValid(point);
    }
    if (!valid) {
        ++_badPointsCount;
    }
    GeneratedPointsCache.push_back(point);
    return point;
}

} // namespace Corvane::Utilities
