/*
 * Keeps debug lines in one process-wide list, stamped with an expiry time and pruned only when the
 * list is read.
 */
#include "engine/render/DebugDraw.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<DebugLine>& All() {
    static std::vector<DebugLine> lines;
    return lines;
}
} // namespace

void DebugDraw::Line(glm::vec3 from, glm::vec3 to, glm::vec4 color, float seconds) {
    All().push_back({from, to, color, Time::Now() + seconds});
}

const std::vector<DebugLine>& DebugDraw::Lines() {
    auto& lines = All();
    const double now = Time::Now();
    // The strict comparison keeps a line of zero seconds while game time still equals its stamp.
    lines.erase(
        std::remove_if(lines.begin(), lines.end(), [now](const DebugLine& l) { return l.until < now; }),
        lines.end());
    return lines;
}

void DebugDraw::Clear() {
    All().clear();
}

} // namespace engine
