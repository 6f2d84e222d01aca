#pragma once
// RunLimit: when a run of the program stops, asked before every frame. The limits are a number of
// frames; a number of levels completed, counted once the level after the last of them is in (so
// its reward has been paid and stored); and a level's cycles, once the level has begun more than
// that many. Both the desktop program and the browser's main use it.
//
//     harvest::RunLimit limit({.frames = 600}, tracker, *game);
//     while (!limit.Reached(frames)) { bot.Step(); game->Tick(); ++frames; }
//
// RunLimit DOES NOT: count the frames itself (the caller says how many have run) or hold the
// game: the tracker, the game and the cycle log are the caller's and outlive it.
#include <optional>

namespace harvest {

class CycleLog;
class Game;
class ProgressTracker;

class RunLimit {
public:
    // A headless run with no other limit runs this many frames: ten seconds at 60 a second.
    static constexpr long long HEADLESS_FRAMES = 600;

    struct Limits {
        std::optional<long long> frames;
        std::optional<long long> levels;
        std::optional<long long> maxCycles; // needs the cycle log
    };

    RunLimit(Limits limits, const ProgressTracker& tracker, const Game& game,
             const CycleLog* cycleLog = nullptr);

    // Whether the run ends before its next frame, `framesRun` frames having run.
    bool Reached(long long framesRun);

    const Limits& Get() const { return _limits; }

private:
    Limits _limits;
    const ProgressTracker& _tracker;
    const Game& _game;
    const CycleLog* _cycleLog;
    int _scenesWhenDone = -1; // level scenes loaded when the wanted levels were completed
};

} // namespace harvest
