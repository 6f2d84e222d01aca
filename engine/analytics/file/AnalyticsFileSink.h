#pragma once
// The desktop sink: appends each event as one line of JSON (newline-delimited JSON) to a file
// that the application places next to the save.
//
// AnalyticsFileSink DOES: create the missing folders of the path; append to what the file
//   already holds (events of earlier runs stay); flush every line as it is written, so a crash
//   loses at most the line being written.
// AnalyticsFileSink DOES NOT: throw; rotate or trim the file; retry a failed write (the first
//   failure after a success is logged with Log::Error, later ones are dropped quietly until a
//   write succeeds again).
#include "engine/analytics/Analytics.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AnalyticsFileSink final : public AnalyticsSink {
public:
    struct OpenResult {
        std::unique_ptr<AnalyticsFileSink> sink; // null when the file cannot be opened
        std::optional<std::string> message;      // why, already logged
    };
    // Opens `path` for appending, creating it and its folders if needed.
    static OpenResult Open(const std::string& path) noexcept;

    ~AnalyticsFileSink() override;
    AnalyticsFileSink(const AnalyticsFileSink&) = delete;
    AnalyticsFileSink& operator=(const AnalyticsFileSink&) = delete;

    void Write(const AnalyticsEvent& event) noexcept override;
    const std::string& Path() const { return _path; }

private:
    AnalyticsFileSink(std::string path, std::FILE* file) : _path(std::move(path)), _file(file) {}

    std::string _path;
    std::FILE* _file = nullptr;
    bool _failing = false; // a failure has been logged and no write has succeeded since
};

} // namespace engine
