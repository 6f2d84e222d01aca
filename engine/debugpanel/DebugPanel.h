#pragma once
// DebugPanel: the registry of option containers the in-game debug panel shows, one per
// application run (Current()). Containers are shared: the registry keeps each alive while it is
// registered, and a container registered twice is listed once.
//
// DebugPanel DOES NOT draw; a front end walks Containers().
#include "engine/debugpanel/DebugOptionContainer.h"

#include <memory>
#include <vector>

namespace engine {

class DebugPanel {
public:
    static DebugPanel& Current();

    // Adds the container at the end of the list; false when it is null or already listed.
    bool AddOptionContainer(std::shared_ptr<DebugOptionContainer> container);
    bool RemoveOptionContainer(const DebugOptionContainer* container);
    bool Contains(const DebugOptionContainer* container) const;
    const std::vector<std::shared_ptr<DebugOptionContainer>>& Containers() const { return _containers; }
    void Clear() { _containers.clear(); }

private:
    std::vector<std::shared_ptr<DebugOptionContainer>> _containers;
};

} // namespace engine
