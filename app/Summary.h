#pragma once
// Summary: what a run of the program achieved, printed at exit and written by --summary.
//
// ProgressTracker, an engine system, follows the level-state event of the live level scene (it
// subscribes anew at the start of the frame in which a new scene's controller appears, before
// that scene starts) and counts the cycles that ended and the levels completed in this run; the
// rest (money, tiers, the level and cycle now) is read from the store at the end, so the summary
// shows exactly what a relaunch would resume from.
//
//     {"levelsCompleted":3,"cyclesEnded":11,"cyclesPerLevel":[4,3,4],"levelNumber":4,
//      "levelIndex":0,"cycleNumber":1,"money":5230,"tiers":{"LENGTH":0,"SIZE":0,"ENERGY":0},
//      "frames":60000,"simulatedSeconds":1000.0,"wallSeconds":2.531,"seed":7,"autoplay":true}
//
// The seconds are given to the millisecond.
//
// "cyclesPerLevel" lists, for each level completed in this run, the number of its last cycle
// (the cycles it took, counting any played before a relaunch). A cycle that completes the level
// counts among "cyclesEnded".
#include "engine/core/Object.h"
#include "engine/events/Connection.h"
#include "engine/time/EngineSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Core {
class LevelControllerBase;
class LevelState;
} // namespace Corvane::Core
namespace engine {
class Store;
}

namespace harvest {

class ProgressTracker final : public engine::EngineSystem {
public:
    void BeginFrame() override; // follows a new scene's level controller

    int LevelsCompleted() const { return static_cast<int>(_cyclesPerLevel.size()); }
    int CyclesEnded() const { return _cyclesEnded; }
    const std::vector<int>& CyclesPerLevel() const { return _cyclesPerLevel; }

private:
    void OnLevelState(const Corvane::Core::LevelState* state);

    engine::ScopedConnection _connection;
    engine::ObjectRef<Corvane::Core::LevelControllerBase> _following;
    int _cyclesEnded = 0;
    std::vector<int> _cyclesPerLevel;
};

struct RunSummary {
    int levelsCompleted = 0;
    int cyclesEnded = 0;
    std::vector<int> cyclesPerLevel;
    int levelNumber = 1; // "cln_"
    int levelIndex = 0;  // "cli_"
    int cycleNumber = 1; // "CycleNumber"
    int money = 0;       // "CURRENCY_IN_ACCOUNT"
    int tierLength = 0, tierSize = 0, tierEnergy = 0;
    std::uint64_t frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    std::uint32_t seed = 0;
    bool autoplay = false;
};

// The tracker's counts and the stored progress.
RunSummary CollectSummary(const ProgressTracker& tracker, engine::Store& store);

std::string ToJson(const RunSummary& summary); // one line, without a line break
std::string ToText(const RunSummary& summary); // a few lines for the player

// Writes `text` and a line break to `path`; false, with why appended to `errors`, when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text,
                   std::vector<std::string>* errors = nullptr);

} // namespace harvest
