#pragma once
// The engine's log: one line per message to stderr, and to an optional sink that tests use to
// read back what was logged. Messages are plain text; format them with fmt before calling.
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink (none by default). Returns the previous one so a test can restore it.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static Sink SetSink(Sink sink);
    // Whether lines also go to stderr (on by default; tests that expect errors switch it off).
    static void SetEcho(bool echo);
};

} // namespace engine
