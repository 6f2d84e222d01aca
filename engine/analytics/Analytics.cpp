/*
 * Turns game reports into event values and passes them straight to the registered sinks, and turns
 * an event into its JSON line. The typed Add functions build an event and go through Add, which
 * loops over the sinks; standard exceptions on the way are caught and logged. The current client
 * is one process-wide pointer, and null in it stands for a default client built on first use.
 */
#include "engine/analytics/Analytics.h"

#include "engine/base/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace engine {
namespace {

// The float's shortest decimal form read back as a double, so 0.1f is written as 0.1 rather
// than as the 0.10000000149011612 that widening the float would give.
double ShortestDouble(float value) {
    const std::string text = fmt::format("{}", value);
    // Set first because from_chars leaves it untouched when parsing fails, so the widened value is
    // then returned.
    double out = value;
#if defined(__cpp_lib_to_chars)
    std::from_chars(text.data(), text.data() + text.size(), out); // locale-independent, unlike strtod
#else
    out = std::strtod(text.c_str(),
                      nullptr); // libc++ 13 has no from_chars for double; the browser's locale is "C"
#endif
    return out;
}

// Called from a catch block; the failure stops here.
void ReportDropped(const std::exception& e) noexcept {
    // Formatting and logging can throw too, and an exception leaving a noexcept function would end
    // the program.
    try {
        Log::Error(fmt::format("analytics: event dropped: {}", e.what()));
    } catch (...) {
        // Nothing left to report with.
    }
}

std::atomic<AnalyticsClient*> g_current{nullptr};

AnalyticsClient& DefaultClient() {
    static AnalyticsClient client;
    return client;
}

} // namespace

const char* ToString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "unknown";
}

const char* ToString(ResourceFlow flow) {
    switch (flow) {
    case ResourceFlow::Source:
        return "source";
    case ResourceFlow::Sink:
        return "sink";
    }
    return "unknown";
}

std::string ToJson(const AnalyticsEvent& event) {
    // ordered_json keeps keys in the order they are inserted, so the assignments below fix the
    // field order of the line.
    nlohmann::ordered_json j;
    if (const auto* p = std::get_if<ProgressionEvent>(&event)) {
        j["event"] = "progression";
        j["status"] = ToString(p->status);
        j["progression01"] = p->progression01;
        j["progression02"] = p->progression02;
        if (p->score) {
            j["score"] = *p->score;
        }
    } else {
        const auto& r = std::get<ResourceEvent>(event);
        j["event"] = "resource";
        j["flow"] = ToString(r.flow);
        j["currency"] = r.currency;
        // JSON has no NaN or infinity, so the case is decided here and the key is still present.
        if (std::isfinite(r.amount)) {
            j["amount"] = ShortestDouble(r.amount);
        } else {
            j["amount"] = nullptr;
        }
        j["itemType"] = r.itemType;
        j["itemId"] = r.itemId;
    }
    // Replace invalid UTF-8 rather than throw: a report must never stop the game.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsClient::AddSink(AnalyticsSink& sink) {
    if (std::find(_sinks.begin(), _sinks.end(), &sink) == _sinks.end()) {
        _sinks.push_back(&sink);
    }
}

void AnalyticsClient::RemoveSink(AnalyticsSink& sink) {
    std::erase(_sinks, &sink);
}

void AnalyticsClient::Add(const AnalyticsEvent& event) noexcept {
    // Copy the list first: a sink may remove itself (or another) while it writes.
    if (_sinks.empty()) {
        return;
    }
    try {
        // A sink removed during the loop is still in this copy and still gets the event, so it
        // must stay alive until Add returns.
        const std::vector<AnalyticsSink*> sinks = _sinks;
        for (AnalyticsSink* sink : sinks) {
            sink->Write(event);
        }
    } catch (const std::exception& e) {
        ReportDropped(e);
    }
}

void AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02) noexcept {
    // Checked before the strings are built, so a report without sinks costs no allocation.
    if (_sinks.empty()) {
        return;
    }
    // The string copies happen before Add is entered, so its own handler would not catch their
    // failure.
    try {
        Add(ProgressionEvent{status, std::string(progression01), std::string(progression02), std::nullopt});
    } catch (const std::exception& e) {
        ReportDropped(e);
    }
}

void AnalyticsClient::AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                          std::string_view progression02, int score) noexcept {
    if (_sinks.empty()) {
        return;
    }
    try {
        Add(ProgressionEvent{status, std::string(progression01), std::string(progression02), score});
    } catch (const std::exception& e) {
        ReportDropped(e);
    }
}

void AnalyticsClient::AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                                       std::string_view itemType, std::string_view itemId) noexcept {
    if (_sinks.empty()) {
        return;
    }
    try {
        Add(ResourceEvent{flow, std::string(currency), amount, std::string(itemType), std::string(itemId)});
    } catch (const std::exception& e) {
        ReportDropped(e);
    }
}

AnalyticsClient& AnalyticsClient::Current() noexcept {
    // The acquire load pairs with the exchange in SetCurrent, so a client seen here is seen fully
    // built.
    AnalyticsClient* current = g_current.load(std::memory_order_acquire);
    return current ? *current : DefaultClient();
}

AnalyticsClient* AnalyticsClient::SetCurrent(AnalyticsClient* client) noexcept {
    return g_current.exchange(client, std::memory_order_acq_rel);
}

} // namespace engine
