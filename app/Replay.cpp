/*
 * Writes a run as JSON lines and reads such lines back into queued input. While recording, Open
 * writes the settings, then FrameLength, Poll and BeginFrame add lines under the shared counter
 * _frame, which BeginFrame advances last, and Finish adds the closing line. Load turns the text
 * into two lists ordered by frame, one of events and one of unusual frame lengths. Playback walks
 * each list with a cursor that moves forward, so frames have to be asked for in order.
 */
#include "app/Replay.h"

#include "engine/base/Errors.h"
#include "engine/core/Screen.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <string_view>

namespace harvest {

namespace {

using engine::InputEvent;
using Type = InputEvent::Type;

// Both directions use this table, so the names are part of the file format: renaming one makes
// existing recordings fail to load. ScreenSize has no row because it travels as a "screen" line.
constexpr std::array<std::pair<Type, std::string_view>, 9> TYPES = {{
    {Type::TouchDown, "TouchDown"},
    {Type::TouchMove, "TouchMove"},
    {Type::TouchUp, "TouchUp"},
    {Type::TouchCancel, "TouchCancel"},
    {Type::MouseDown, "MouseDown"},
    {Type::MouseUp, "MouseUp"},
    {Type::MouseMove, "MouseMove"},
    {Type::KeyDown, "KeyDown"},
    {Type::KeyUp, "KeyUp"},
}};

std::string_view NameOf(Type type) {
    for (const auto& [t, name] : TYPES) {
        if (t == type) {
            return name;
        }
    }
    return "";
}

// An unset limit becomes JSON null, which Load reads back as unset.
nlohmann::json Optional(const std::optional<long long>& n) {
    return n ? nlohmann::json(*n) : nlohmann::json(nullptr);
}

} // namespace

// ---------------------------------------------------------------------------- recording

InputRecorder::InputRecorder(std::FILE* out) : _out(out) {}

// Closes the file when Finish was not reached; Load refuses such a recording because its closing
// line is absent.
InputRecorder::~InputRecorder() {
    if (_out) {
        std::fclose(_out);
    }
}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, const ReplaySettings& settings,
                                                   std::vector<std::string>* errors) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        engine::AppendError(errors, fmt::format("the replay cannot be written to {}", path));
        return nullptr;
    }
    // The recorder owns the file from here on. The constructor is private, which rules out
    // make_unique.
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(out));
    recorder->_path = path;
    nlohmann::json store = nlohmann::json::array();
    for (const engine::StoreEntry& entry : settings.store) {
        nlohmann::json value;
        // The value is a variant, so visit copies whichever alternative it holds; the type keyword
        // stored beside it tells Load which one to rebuild.
        std::visit([&](const auto& v) { value = v; }, entry.value);
        store.push_back({entry.key, engine::TypeKeyword(entry.type), value});
    }
    // The ordered variant keeps the members in the order they are set here; plain json would sort
    // them by key.
    nlohmann::ordered_json header;
    header["replay"] = 1;
    header["seed"] = settings.seed;
    header["autoplay"] = settings.autoplay;
    header["dev"] = settings.dev;
    header["strategy"] = settings.strategy;
    header["frames"] = Optional(settings.frames);
    header["levels"] = Optional(settings.levels);
    header["screen"] = {settings.screenWidth, settings.screenHeight, settings.screenDpi};
    header["store"] = store;
    // Indent -1 keeps the object on one line, as a format read line by line needs. The replace
    // handler substitutes bytes that are not valid UTF-8, where the default would throw.
    recorder->Line(header.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // The header's screen is the baseline, so BeginFrame writes a screen line only once something
    // differs from it.
    recorder->_width = settings.screenWidth;
    recorder->_height = settings.screenHeight;
    recorder->_dpi = settings.screenDpi;
    return recorder;
}

// A failed write is only remembered here; Finish reports it.
void InputRecorder::Line(const std::string& text) {
    if (std::fputs(text.c_str(), _out) < 0 || std::fputc('\n', _out) == EOF) {
        _failed = true;
    }
}

void InputRecorder::FrameLength(double seconds) {
    // The comparison is exact: a caller has to pass REPLAY_FRAME itself for the line to be left
    // out.
    if (seconds != REPLAY_FRAME) {
        Line(fmt::format(R"({{"frame":{},"dt":{}}})", _frame, seconds));
    }
}

void InputRecorder::Poll(engine::InputSystem& input) {
    const auto queued = input.Queued();
    // The first _waiting events were written in an earlier frame. With one held back and two new
    // ones queued, the loop starts at index 1 and writes two.
    for (std::size_t i = _waiting; i < queued.size(); ++i) {
        const InputEvent& e = queued[i];
        if (e.type == Type::ScreenSize) {
            continue; // written as the screen the frame ends up with, in BeginFrame
        }
        Line(fmt::format(R"({{"frame":{},"input":"{}","id":{},"x":{},"y":{}}})", _frame, NameOf(e.type), e.id,
                         e.position.x, e.position.y));
    }
}

void InputRecorder::BeginFrame() {
    // Runs after the input system and the renderer, which may both have changed the screen.
    if (engine::Screen::Width() != _width || engine::Screen::Height() != _height ||
        engine::Screen::Dpi() != _dpi) {
        _width = engine::Screen::Width();
        _height = engine::Screen::Height();
        _dpi = engine::Screen::Dpi();
        Line(fmt::format(R"({{"frame":{},"screen":[{},{},{}]}})", _frame, _width, _height, _dpi));
    }
    if (engine::InputSystem* input = engine::InputSystem::Current()) {
        // Poll has already written what is still queued now, so its next call skips this many.
        _waiting = input->QueuedCount();
    }
    // Advanced last, so that the length, events and screen written during this frame all carry its
    // number.
    ++_frame;
}

// Call it once, after the last frame: Line needs the open file. Buffered text may fail to reach
// the disk until fclose, so its result counts too.
bool InputRecorder::Finish(long long frames, std::vector<std::string>* errors) {
    Line(fmt::format(R"({{"frames":{}}})", frames));
    const bool closed = std::fclose(_out) == 0;
    _out = nullptr;
    if (_failed || !closed) {
        engine::AppendError(errors, fmt::format("the replay could not be written completely to {}", _path));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------- playing back

std::unique_ptr<ReplayInput> ReplayInput::Load(const std::string& path, std::vector<std::string>* errors) {
    std::ifstream in(path);
    if (!in) {
        engine::AppendError(errors, fmt::format("the replay {} cannot be read", path));
        return nullptr;
    }
    auto replay = std::make_unique<ReplayInput>();
    ReplaySettings& s = replay->_settings;
    std::string text;
    int lineNumber = 0;
    bool ended = false;
    auto fail = [&](const std::string& what) {
        engine::AppendError(errors, fmt::format("{}:{}: {}", path, lineNumber, what));
        return nullptr;
    };
    while (std::getline(in, text)) {
        ++lineNumber;
        if (ended) {
            return fail("nothing may follow the line of the frames run");
        }
        // With exceptions off, bad text gives a discarded value, which is not an object and so
        // fails the next test.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object()) {
            return fail("not a JSON object");
        }
        try {
            if (lineNumber == 1) {
                if (line.value("replay", 0) != 1) {
                    return fail("not a replay (the first line must hold \"replay\":1)");
                }
                s.seed = line.at("seed").get<std::uint32_t>();
                s.autoplay = line.at("autoplay").get<bool>();
                // The one optional member: a header without it loads with dev off.
                s.dev = line.value("dev", false);
                s.strategy = line.at("strategy").get<std::string>();
                if (!line.at("frames").is_null()) {
                    s.frames = line.at("frames").get<long long>();
                }
                if (!line.at("levels").is_null()) {
                    s.levels = line.at("levels").get<long long>();
                }
                const auto& screen = line.at("screen");
                s.screenWidth = screen.at(0).get<int>();
                s.screenHeight = screen.at(1).get<int>();
                s.screenDpi = screen.at(2).get<float>();
                for (const auto& entry : line.at("store")) {
                    const std::string type = entry.at(1).get<std::string>();
                    engine::StoreEntry e{entry.at(0).get<std::string>(), engine::StoreType::Int, 0};
                    if (type == "int") {
                        e.value = entry.at(2).get<int>();
                    } else if (type == "float") {
                        e.type = engine::StoreType::Float;
                        e.value = entry.at(2).get<float>();
                    } else if (type == "string") {
                        e.type = engine::StoreType::String;
                        e.value = entry.at(2).get<std::string>();
                    } else {
                        return fail(fmt::format("store: unknown type '{}'", type));
                    }
                    s.store.push_back(std::move(e));
                }
                continue;
            }
            // The header also has "frames", but it was handled above and never gets here.
            if (line.contains("frames") && !line.contains("frame")) {
                replay->_frames = line.at("frames").get<long long>();
                ended = true;
                continue;
            }
            const long long frame = line.at("frame").get<long long>();
            const long long last = replay->_steps.empty() ? 0 : replay->_steps.back().frame;
            // Poll waits for the front step's frame to equal its counter, so a step that went back
            // would block all after it. After frame 412, another 412 passes and 411 is refused.
            if (frame < 0 || frame < last ||
                (!replay->_lengths.empty() && frame < replay->_lengths.back().first)) {
                return fail("frames must not go back");
            }
            if (line.contains("dt")) {
                const double dt = line.at("dt").get<double>();
                if (!(dt > 0.0 && dt <= 1.0)) {
                    return fail("dt must be more than 0 and at most 1 second");
                }
                replay->_lengths.emplace_back(frame, dt);
            } else if (line.contains("screen")) {
                // A screen change becomes an ordinary step, queued in file order with the other
                // events.
                InputEvent e;
                e.type = Type::ScreenSize;
                e.width = line.at("screen").at(0).get<int>();
                e.height = line.at("screen").at(1).get<int>();
                e.dpi = line.at("screen").at(2).get<float>();
                replay->_steps.push_back({frame, e});
            } else {
                const std::string name = line.at("input").get<std::string>();
                InputEvent e;
                bool known = false;
                for (const auto& [type, typeName] : TYPES) {
                    if (name == typeName) {
                        e.type = type;
                        known = true;
                    }
                }
                if (!known) {
                    return fail(fmt::format("unknown input '{}'", name));
                }
                e.id = line.at("id").get<int>();
                e.position = {line.at("x").get<float>(), line.at("y").get<float>()};
                replay->_steps.push_back({frame, e});
            }
        } catch (const nlohmann::json::exception& e) {
            return fail(fmt::format("a member is missing or of the wrong type ({})", e.what()));
        }
    }
    if (lineNumber == 0) {
        return fail("the file is empty");
    }
    if (!ended) {
        return fail("the file ends before the line of the frames run (was the recording cut short?)");
    }
    return replay;
}

// Entries of earlier frames are passed for good. With lengths for frames 5 and 9, asking for 7
// skips the first and gives 1/60; asking for 9 then gives the second.
double ReplayInput::FrameLength(long long frame) {
    while (_nextLength < _lengths.size() && _lengths[_nextLength].first < frame) {
        ++_nextLength;
    }
    if (_nextLength < _lengths.size() && _lengths[_nextLength].first == frame) {
        return _lengths[_nextLength].second;
    }
    return REPLAY_FRAME;
}

// Each call counts as one frame, so it has to run exactly once per frame. Steps at 0, 2 and 2 are
// queued as one, none and two over three calls.
void ReplayInput::Poll(engine::InputSystem& input) {
    while (_next < _steps.size() && _steps[_next].frame == _polls) {
        input.Queue(_steps[_next].event);
        ++_next;
    }
    ++_polls;
}

} // namespace harvest
