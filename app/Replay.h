#pragma once
// Replay: a run written down as its seed, its settings, the save it started from and every input
// event by frame (--record), and played back from that file (--replay) into the same game: the
// same trace, byte for byte.
//
//     {"replay":1,"seed":7,"autoplay":true,"dev":false,"strategy":"greedy","frames":null,"levels":3,
//      "screen":[1080,1920,440.0],"store":[["CURRENCY_IN_ACCOUNT","int",120],...]}
//     {"frame":412,"dt":0.0171}                                  only where a frame is not 1/60 s
//     {"frame":412,"screen":[540,960,160.0]}                     the screen changed before it
//     {"frame":412,"input":"TouchDown","id":0,"x":540.0,"y":330.0}
//     {"frames":10568}                                           the last line: frames run
//
// "frame" counts the frames from 0. An event belongs to the frame whose input it entered (a
// finger's event the input system holds back to the next frame is written once, where it was
// queued). Numbers are written so that they read back to the same float.
//
// InputRecorder is both an input back end and an engine system: add it to the input system after
// every other back end (it is polled last and writes what the frame queued) and to the engine
// after the input system (its BeginFrame counts what waits for the next frame). ReplayInput queues
// the file's events at their frames; a replaying program runs exactly the recorded frames, each
// as long as it was, on a memory store filled with the recorded save, and lets nothing else
// touch the input (no bot, no window events).
//
// Replay DOES NOT: record the debug panel's own state or sound; check that the assets are the
// ones recorded with (a replay on changed levels plays another game).
#include "engine/input/InputBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/store/Store.h"
#include "engine/time/EngineSystem.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harvest {

struct ReplaySettings {
    std::uint32_t seed = 0;
    bool autoplay = false;
    bool dev = false;                        // the development keys were on
    std::string strategy;                    // the bot's, as named on the command line
    std::optional<long long> frames, levels; // the run's stop conditions
    int screenWidth = 0, screenHeight = 0;   // the screen when the run began
    float screenDpi = 0;
    std::vector<engine::StoreEntry> store; // the save it began from
};

inline constexpr double REPLAY_FRAME = 1.0 / 60.0;

class InputRecorder final : public engine::InputBackend, public engine::EngineSystem {
public:
    // Opens (truncates) `path` and writes the settings line; null, with why appended to `errors`,
    // on failure.
    static std::unique_ptr<InputRecorder> Open(const std::string& path, const ReplaySettings& settings,
                                               std::vector<std::string>* errors = nullptr);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Before each frame is run: its length.
    void FrameLength(double seconds);
    void Poll(engine::InputSystem& input) override;
    void BeginFrame() override;
    // Writes the last line and closes the file; false, with why appended to `errors`, when
    // anything failed to write.
    bool Finish(long long frames, std::vector<std::string>* errors = nullptr);

private:
    explicit InputRecorder(std::FILE* out);
    void Line(const std::string& text);

    std::FILE* _out = nullptr;
    std::string _path;
    long long _frame = 0;
    std::size_t _waiting = 0; // events the input system held back at the end of the last frame
    int _width = 0, _height = 0;
    float _dpi = 0;
    bool _failed = false;
};

class ReplayInput final : public engine::InputBackend {
public:
    // Reads the whole file; null, with "path:line: what was wrong" appended to `errors`, on the
    // first fault.
    static std::unique_ptr<ReplayInput> Load(const std::string& path,
                                             std::vector<std::string>* errors = nullptr);

    const ReplaySettings& Settings() const { return _settings; }
    long long Frames() const { return _frames; }
    // The length of frame `frame` (counted from 0); asked for frame after frame, in order.
    double FrameLength(long long frame);
    // Queues frame `_polls`' screen changes and events.
    void Poll(engine::InputSystem& input) override;

private:
    struct Step {
        long long frame = 0;
        engine::InputEvent event;
    };
    ReplaySettings _settings;
    std::vector<Step> _steps; // in file order
    std::vector<std::pair<long long, double>> _lengths;
    long long _frames = 0;
    std::size_t _next = 0, _nextLength = 0;
    long long _polls = 0;
};

} // namespace harvest
