#pragma once
// A sink that keeps every event in memory, for tests: what the game reported, in order.
#include "engine/analytics/Analytics.h"

#include <vector>

namespace engine {

class AnalyticsMemorySink final : public AnalyticsSink {
public:
    void Write(const AnalyticsEvent& event) noexcept override;

    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    std::vector<std::string> Lines() const; // the events as a file sink would write them
    void Clear() { _events.clear(); }

private:
    std::vector<AnalyticsEvent> _events;
};

} // namespace engine
