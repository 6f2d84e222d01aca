/*
 * Writes each message as one prefixed line to stderr while echo is on, then passes the level and
 * the unprefixed message to the sink if one is set.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool g_echo = true;
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (g_echo) {
        // A string_view need not end in a null character, so the precision limits how much is
        // read.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    if (auto& sink = CurrentSink()) {
        sink(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}

void Log::SetEcho(bool echo) {
    g_echo = echo;
}

} // namespace engine
