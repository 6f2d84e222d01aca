/*
 * Keeps the shared list of option containers, in order of registration, matching them by address
 * rather than by content.
 */
#include "engine/debugpanel/DebugPanel.h"

#include <algorithm>

namespace engine {

DebugPanel& DebugPanel::Current() {
    // Built on the first call and then shared by every caller.
    static DebugPanel panel;
    return panel;
}

bool DebugPanel::AddOptionContainer(std::shared_ptr<DebugOptionContainer> container) {
    if (!container || Contains(container.get())) {
        return false;
    }
    _containers.push_back(std::move(container));
    return true;
}

bool DebugPanel::RemoveOptionContainer(const DebugOptionContainer* container) {
    // Erasing drops only the panel's own reference, so a container held elsewhere lives on; the
    // others keep their order.
    auto it = std::find_if(_containers.begin(), _containers.end(),
                           [container](const auto& listed) { return listed.get() == container; });
    if (it == _containers.end()) {
        return false;
    }
    _containers.erase(it);
    return true;
}

bool DebugPanel::Contains(const DebugOptionContainer* container) const {
    return std::any_of(_containers.begin(), _containers.end(),
                       [container](const auto& listed) { return listed.get() == container; });
}

} // namespace engine
