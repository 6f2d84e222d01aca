#pragma once
// CycleLog: one row per cycle played, for the balance report (--cycle-log PATH writes it as CSV).
// An engine system: it follows the live level scene's level state (subscribing anew at the start
// of the frame a new scene's controller appears) and, after every frame, the balance.
//
// A row runs from a cycle's Idle to the next Idle (or the end of the run), so it holds the
// purchases made before the cycle's play, the income of its play and, on a completed level, the
// completion's reward. "play" is the seconds from Started until play ended, "cycle" from Idle to
// the next Idle; the tiers are those owned when play started (the upgrades are cleared when a
// level is completed); "end" is why the bot says play ended (reach, tank, slow, collected), or
// empty without a bot's word.
//
//     seed,level,cycle,play_s,cycle_s,earned,spent,balance,length,size,tank,bought_length,...,end
//     3,2,1,24.350,31.017,410,160,1690,1,0,0,1,0,0,reach
#include "app/Bot.h"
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

namespace harvest {

struct CycleRow {
    std::uint32_t seed = 0;
    int level = 0; // the level's number, counting on past the catalogue's end
    int cycle = 0;
    double playSeconds = 0, cycleSeconds = 0;
    long long earned = 0, spent = 0;
    int balance = 0;    // at the row's end
    int tiers[3] = {};  // length, size, tank when play started
    int bought[3] = {}; // tiers bought at this cycle's Idle
    bool completed = false;
    std::string end;
};

inline constexpr const char* CYCLE_CSV_HEADER =
    "seed,level,cycle,play_s,cycle_s,earned,spent,balance,length,size,tank,bought_length,bought_size,"
    "bought_tank,completed,end";

std::string ToCsv(const CycleRow& row); // one line, no line break
// Parses a line ToCsv wrote; false for anything else (the header included).
bool FromCsv(const std::string& line, CycleRow* row);

class CycleLog final : public engine::EngineSystem {
public:
    explicit CycleLog(std::uint32_t seed) : _seed(seed) {}

    void BeginFrame() override; // follows a new scene's level controller
    void AfterFrame() override; // the balance's changes
    // The bot's reading of why play ended, for the row whose play ended last.
    void CycleEnded(CycleEnd end);

    // Every row so far, the open one included.
    const std::vector<CycleRow>& Rows() const { return _rows; }
    // Cycles begun in the level now played.
    int CyclesInLevel() const;

private:
    void OnLevelState(const Corvane::Core::LevelState* state);
    void ReadTiers(int tiers[3]) const;

    std::uint32_t _seed;
    engine::ScopedConnection _connection;
    engine::ObjectRef<Corvane::Core::LevelControllerBase> _following;
    std::vector<CycleRow> _rows;
    bool _open = false;
    double _idleAt = 0, _playAt = 0;
    int _tiersAtIdle[3] = {};
    int _lastBalance = -1;
};

} // namespace harvest
