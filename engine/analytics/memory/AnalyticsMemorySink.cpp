/*
 * Stores reported events in a vector, trims the oldest in bulk once a limit is set, and renders
 * them as JSON lines on request.
 */
#include "engine/analytics/memory/AnalyticsMemorySink.h"

#include "engine/base/Log.h"

namespace engine {

void AnalyticsMemorySink::Write(const AnalyticsEvent& event) noexcept {
    try {
        // With a limit of 3, the seventh event finds six stored, drops the oldest three and leaves
        // four.
        if (_limit > 0 && _events.size() >= 2 * _limit) {
            _events.erase(_events.begin(),
                          _events.begin() + static_cast<std::ptrdiff_t>(_events.size() - _limit));
        }
        _events.push_back(event);
    } catch (...) {
        try {
            Log::Error("analytics: memory sink dropped an event (out of memory)");
        } catch (...) {
        }
    }
}

std::vector<std::string> AnalyticsMemorySink::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(_events.size());
    for (const AnalyticsEvent& event : _events) {
        lines.push_back(ToJson(event));
    }
    return lines;
}

} // namespace engine
