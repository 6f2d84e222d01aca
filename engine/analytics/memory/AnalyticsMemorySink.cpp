/*
 * Stores a copy of each event and formats nothing until Lines is called, so the JSON is built
 * afresh on every such call.
 */
#include "engine/analytics/memory/AnalyticsMemorySink.h"

#include "engine/base/Log.h"

namespace engine {

void AnalyticsMemorySink::Write(const AnalyticsEvent& event) noexcept {
    try {
        _events.push_back(event);
    } catch (...) {
        // Logging may throw as well, and an exception leaving a noexcept function ends the
        // program.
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
