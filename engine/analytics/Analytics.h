#pragma once
// The analytics service client: the game reports progression (a level and cycle started,
// completed or failed) and resource flows (money in and out), and the client hands every event
// to its sinks at once, on the caller's thread.
//
//     AnalyticsClient::Current().AddProgressionEvent(ProgressionStatus::Start, "Level_3", "Cycle_2");
//     AnalyticsClient::Current().AddResourceEvent(ResourceFlow::Sink, "Money", 250, "Upgrade", "SIZE");
//
// Sinks: AnalyticsFileSink (file/) writes one JSON object per line next to the save;
// AnalyticsMemorySink (memory/) keeps the events for tests. ToJson gives the line format.
//
// AnalyticsClient DOES: deliver each event to every sink in the order the sinks were added;
//   drop events while it has no sink (reports are fire-and-forget); never throw.
// AnalyticsClient DOES NOT: own its sinks (they must outlive their time in the client); queue,
//   batch, retry or send anything over the network; synchronise threads (main thread only).
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink }; // Source: money flows in; Sink: money flows out

struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression01; // first progression level ("Level_3")
    std::string progression02; // second progression level ("Cycle_2")
    std::optional<int> score;  // given with completions only

    bool operator==(const ProgressionEvent&) const = default;
};

struct ResourceEvent {
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    float amount = 0;
    std::string itemType;
    std::string itemId;

    bool operator==(const ResourceEvent&) const = default;
};

using AnalyticsEvent = std::variant<ProgressionEvent, ResourceEvent>;

// One compact JSON object, without a line break:
//   {"event":"progression","status":"complete","progression01":"Level_3","progression02":"Cycle_2","score":35}
//   {"event":"resource","flow":"sink","currency":"Money","amount":250.0,"itemType":"Upgrade","itemId":"SIZE"}
// A score is written only when present; a non-finite amount is written as null.
std::string ToJson(const AnalyticsEvent& event);

const char* ToString(ProgressionStatus status); // "start", "complete", "fail"
const char* ToString(ResourceFlow flow);        // "source", "sink"

// Where events go. Write must not throw; a sink that fails reports it itself.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsEvent& event) noexcept = 0;
};

class AnalyticsClient {
public:
    AnalyticsClient() = default;
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    void AddSink(AnalyticsSink& sink);    // adding a sink twice adds it once
    void RemoveSink(AnalyticsSink& sink); // a sink that is not there is ignored
    std::size_t SinkCount() const { return _sinks.size(); }

    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                             std::string_view progression02) noexcept;
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                             std::string_view progression02, int score) noexcept;
    void AddResourceEvent(ResourceFlow flow, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId) noexcept;
    void Add(const AnalyticsEvent& event) noexcept;

    // The client game code reports to. Until SetCurrent() installs one, a process-wide client
    // without sinks, so reports made before start-up wires a sink are dropped.
    static AnalyticsClient& Current() noexcept;
    // Installs `client` and returns the previous one (nullptr when it was the default client);
    // nullptr restores the default. Not owned: it must outlive its time as the current client.
    static AnalyticsClient* SetCurrent(AnalyticsClient* client) noexcept;

private:
    std::vector<AnalyticsSink*> _sinks;
};

} // namespace engine
