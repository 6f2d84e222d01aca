#pragma once
// A sink that keeps events in memory: what the game reported, in order. Without a limit it keeps
// every event (for tests); with one, at least the latest `limit` and at most twice as many (the
// oldest half goes at once, so keeping costs nothing per event), for a game that runs for hours.
#include "engine/analytics/Analytics.h"

#include <vector>

namespace engine {

class AnalyticsMemorySink final : public AnalyticsSink {
public:
    void Write(const AnalyticsEvent& event) noexcept override;

    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    std::vector<std::string> Lines() const; // the events as a file sink would write them
    void Clear() { _events.clear(); }
    void SetLimit(std::size_t limit) { _limit = limit; } // 0: no limit

private:
    std::vector<AnalyticsEvent> _events;
    std::size_t _limit = 0;
};

} // namespace engine
