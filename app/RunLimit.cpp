/*
 * Tells whether a run is over by frames, completed levels or cycles within a level; an unset limit
 * is skipped.
 */
#include "app/RunLimit.h"

#include "app/CycleLog.h"
#include "app/Game.h"
#include "app/Summary.h"

namespace harvest {

RunLimit::RunLimit(Limits limits, const ProgressTracker& tracker, const Game& game, const CycleLog* cycleLog)
    : _limits(limits), _tracker(tracker), _game(game), _cycleLog(cycleLog) {}

bool RunLimit::Reached(long long framesRun) {
    if (_limits.frames && framesRun >= *_limits.frames) {
        return true;
    }
    if (_limits.levels && _tracker.LevelsCompleted() >= *_limits.levels) {
        // The first call to see enough levels notes the scene count; with 3 noted, the run ends
        // once 4 have loaded.
        if (_scenesWhenDone < 0) {
            _scenesWhenDone = _game.LevelScenesLoaded();
        } else if (_game.LevelScenesLoaded() > _scenesWhenDone) {
            return true;
        }
    }
    return _limits.maxCycles && _cycleLog && _cycleLog->CyclesInLevel() > *_limits.maxCycles;
}

} // namespace harvest
