// harvest-arm: the game's program. The game has no window yet, so it runs headless: it opens the
// save, runs the frame loop over an empty scene for a while and says so.
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/store/Store.h"
#include "engine/store/memory/MemoryStore.h"
#include "engine/store/sqlite/SqliteStore.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage = R"(usage: harvest-arm [--headless] [--frames N] [--save PATH]

  --headless    run without a window (the only mode so far)
  --frames N    frames to run, 1 to 1000000 (default 600: ten seconds at 60 frames a second)
  --save PATH   the save file (default $XDG_DATA_HOME/harvest-arm/save.db,
                else ~/.local/share/harvest-arm/save.db)
  --help        show this text
)";

struct Options {
    int frames = 600;
    std::string savePath;
};

std::string DefaultSavePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/harvest-arm/save.db";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/harvest-arm/save.db";
    }
    return "harvest-arm-save.db";
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "harvest-arm: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    options.savePath = DefaultSavePath();
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--headless") {
            // the only mode for now
        } else if (arg == "--frames") {
            const char* text = value();
            if (!text) {
                return UsageError("--frames needs a number");
            }
            int n = 0;
            const std::string_view s(text);
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
            if (ec != std::errc() || end != s.data() + s.size() || n < 1 || n > 1000000) {
                return UsageError(fmt::format("--frames takes a whole number from 1 to 1000000, not '{}'", s));
            }
            options.frames = n;
        } else if (arg == "--save") {
            const char* text = value();
            if (!text || !*text) {
                return UsageError("--save needs a file path");
            }
            options.savePath = text;
        } else {
            return UsageError(fmt::format("unknown option '{}'", arg));
        }
    }

    std::puts("Harvest Arm has no window yet, so it runs headless: the frame loop over an empty scene.");

    auto opened = engine::SqliteStore::Open(options.savePath);
    std::unique_ptr<engine::Store> store;
    if (opened.store) {
        std::printf("Save: %s (%zu stored values)\n", options.savePath.c_str(), opened.store->Entries().size());
        store = std::move(opened.store);
    } else {
        std::printf("Save: none this time, playing without saving (%s)\n",
                    opened.message.value_or("the save could not be opened").c_str());
        store = std::make_unique<engine::MemoryStore>();
    }
    engine::Store::SetCurrent(store.get());

    {
        engine::Engine engine;
        engine.Scenes().Register("Empty", [](engine::Scene&) {});
        engine.Scenes().LoadScene(0);
        engine::Time::SetTargetFrameRate(60);
        engine.Run(options.frames, 1.0 / 60);
        std::printf("Ran %d frames (%.1f s of game time). Nothing to play yet.\n", options.frames,
                    engine::Time::Now());
    }
    engine::Store::SetCurrent(nullptr);
    return 0;
}
