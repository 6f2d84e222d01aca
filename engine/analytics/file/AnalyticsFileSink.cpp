/*
 * Turns events into lines of JSON and appends them through a C stdio handle that the sink owns
 * from Open until its destructor. Open yields either a sink with a working handle or a null sink
 * with a message, so Write uses the handle without checking it. Failures on both paths end up in
 * the log, not in the caller.
 */
#include "engine/analytics/file/AnalyticsFileSink.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

namespace engine {

AnalyticsFileSink::OpenResult AnalyticsFileSink::Open(const std::string& path) noexcept {
    OpenResult result;
    try {
        const std::filesystem::path file(path);
        std::error_code ec;
        if (file.has_parent_path()) {
            // The error code only keeps this call from throwing; a folder that could not be made
            // shows up as a failing fopen below.
            std::filesystem::create_directories(file.parent_path(), ec);
        }
        std::FILE* handle = std::fopen(path.c_str(), "ab");
        if (!handle) {
            result.message = fmt::format("analytics: cannot open {} ({})", path, std::strerror(errno));
            Log::Error(*result.message);
            return result;
        }
        result.sink.reset(new AnalyticsFileSink(path, handle));
    } catch (const std::exception& e) {
        result.sink.reset();
        result.message = fmt::format("analytics: cannot open {} ({})", path, e.what());
        Log::Error(*result.message);
    }
    return result;
}

AnalyticsFileSink::~AnalyticsFileSink() {
    if (_file) {
        std::fclose(_file);
    }
}

void AnalyticsFileSink::Write(const AnalyticsEvent& event) noexcept {
    try {
        std::string line = ToJson(event);
        line.push_back('\n');
        const bool written = std::fwrite(line.data(), 1, line.size(), _file) == line.size();
        // A buffered fwrite can succeed while the disk refuses the data, so the flush has to
        // succeed too.
        const bool ok = std::fflush(_file) == 0 && written;
        if (ok) {
            _failing = false;
        } else if (!_failing) {
            _failing = true;
            Log::Error(fmt::format("analytics: cannot write to {} ({})", _path, std::strerror(errno)));
        }
    } catch (const std::exception& e) {
        try {
            Log::Error(fmt::format("analytics: event not written to {}: {}", _path, e.what()));
        } catch (...) {
        }
    }
}

} // namespace engine
