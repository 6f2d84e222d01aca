#pragma once
// What the store tests share: a private temporary folder and a capture of the engine's log.
#include "engine/base/Log.h"
#include "engine/store/text/TextStore.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store_test {
using engine::Log;
using engine::LogLevel;

// A fresh folder under $HARVEST_TEST_TMP (or /tmp), removed with everything in it at the end.
// Tests may run in parallel processes, so each gets its own.
class TempDir {
public:
    TempDir() {
        const char* root = std::getenv("HARVEST_TEST_TMP");
        std::filesystem::path base = root && *root ? root : "/tmp";
        std::filesystem::create_directories(base);
        std::string pattern = (base / "store-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "cannot create a temporary folder under " << base;
        _path = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

    const std::filesystem::path& Path() const { return _path; }
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects what is logged while it lives, and keeps it off stderr.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        Log::SetEcho(false);
        _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() {
        Log::SetSink(std::move(_previous));
        Log::SetEcho(true);
    }

    // The first line at `level` that contains every one of `fragments`, or nullptr.
    const Line* Find(LogLevel level, std::initializer_list<std::string_view> fragments) const {
        for (const Line& line : lines) {
            bool all = line.level == level;
            for (std::string_view fragment : fragments) {
                all = all && line.text.find(fragment) != std::string::npos;
            }
            if (all) {
                return &line;
            }
        }
        return nullptr;
    }

    std::vector<Line> lines;

private:
    Log::Sink _previous;
};

// Text slots in memory, standing in for the browser's localStorage; `refuse` makes every save
// fail as a full storage does.
class MemorySlots final : public engine::TextSlots {
public:
    std::optional<std::string> Load(std::string_view name) override {
        auto it = texts.find(std::string(name));
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<std::string> Save(std::string_view name, std::string_view text) override {
        if (refuse) {
            return std::string("QuotaExceededError: the quota has been exceeded.");
        }
        texts[std::string(name)] = std::string(text);
        return std::nullopt;
    }

    std::map<std::string, std::string> texts;
    bool refuse = false;
};

} // namespace store_test
