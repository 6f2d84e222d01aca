#pragma once
// Forward declarations of the analytics client, for headers that only pass it around.
namespace engine {
enum class ProgressionStatus;
enum class ResourceFlow;
struct ProgressionEvent;
struct ResourceEvent;
class AnalyticsSink;
class AnalyticsClient;
class AnalyticsFileSink;
class AnalyticsMemorySink;
} // namespace engine
