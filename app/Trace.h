#pragma once
// Trace: a recorder of what happens in a game, one JSON object per line, for --trace.
//
//     {"frame":412,"t":6.867,"event":"level","state":"Started"}
//     {"frame":690,"t":11.500,"event":"tree","index":4,"state":"FullyGrown"}
//     {"frame":702,"t":11.700,"event":"tool_offer","tool":"SawBlade"}
//     {"frame":731,"t":12.183,"event":"tool_swap","tool":"SawBlade"}
//     {"frame":980,"t":16.333,"event":"credit","amount":5,"balance":105}
//     {"frame":1400,"t":23.333,"event":"debit","amount":100,"balance":5}
//     {"frame":1400,"t":23.333,"event":"purchase","upgrade":"LENGTH","tier":1}
//     {"frame":1500,"t":25.000,"event":"analytics","data":{"event":"progression",...}}
//     {"frame":1,"t":0.017,"event":"scene","scene":1,"level":1,"cycle":1}
//
// "frame" is the engine's frame count and "t" the simulated (unscaled) seconds since start, at
// the start of the frame. "tree" indexes the field manager's tree blocks in build order.
// "tool_swap" is every OnArmButtonClick of the tool-swap button: the player taking the offered
// tool, and also the start-up mode handing the arm the cycle's first tool at each Idle.
// Credits and debits are the changes of the balance, found by comparing it with the balance
// last seen (a debit clamped at 0 shows what was actually taken).
//
// The recorder is added to the engine as a system. It follows the live level scene: at the start
// of every frame it checks whether the scene's level controller is another one than it follows
// (the first scene, and each reloaded one) and then subscribes anew to the scene's Instances,
// before any component of the new scene starts, so the scene's first Idle is heard. (A reloaded
// scene is composed while the old one still runs, so Game::OnLevelSceneComposed is too early to
// subscribe; SceneComposed() from that hook only asks for the next frame's check.) The tool
// offers have no event of their own: after every frame the recorder watches the tool-swap
// button and writes an offer when the button becomes takeable or changes its tool while it is.
// The analytics events come in through the client's sink interface: add the recorder as a sink.
//
// Trace DOES: write each line at once (flushed at the end of every frame and when closed);
//   reuse one line buffer (TraceLine), so writing a line allocates nothing.
// Trace DOES NOT: own the file it was given by pointer; throw (a failed write is counted in
//   WriteErrors and otherwise ignored); read or change the game beyond its subscriptions.
#include "engine/analytics/Analytics.h"
#include "engine/core/Object.h"
#include "engine/events/Connection.h"
#include "engine/time/EngineSystem.h"
#include "game/controllers/ArmType.h"
#include "game/economy/UpgradeType.h"
#include "game/farm_land/TreeEnums.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Core {
class LevelControllerBase;
class LevelState;
} // namespace Corvane::Core

namespace harvest {

const char* ToString(Pelloria::Controllers::ArmType armType); // "WaterPipe", ...
const char* ToString(Pelloria::FarmLand::TreeState state);    // "NotGrown", ...
const char* UpgradeSuffix(UpgradeType upgradeType);           // "LENGTH", "SIZE", "ENERGY", "NONE"

// One line of the trace, built in a buffer kept from line to line (no allocation once it has
// grown to the longest line). Keys and names are written as they are: they are the game's
// identifiers, which JSON needs no escaping for. It is written by hand rather than by the JSON
// library: "t" has three decimals always ("11.500", where a JSON number would be "11.5"), and
// bench_trace measures this writer at about three times the lines a second of building and
// dumping a JSON object, and allocating nothing where that allocates about 13 times a line.
class TraceLine {
public:
    // {"frame":F,"t":S.SSS,"event":"EVENT"
    void Begin(std::uint64_t frame, double seconds, std::string_view event);
    void Add(std::string_view key, long long value);           // ,"key":1
    void Add(std::string_view key, std::string_view name);     // ,"key":"name"
    void AddJson(std::string_view key, std::string_view json); // ,"key":JSON as given
    // Closes the line: all of it with its line break, valid until the next Begin.
    std::string_view End();

private:
    void Key(std::string_view key); // ,"key":

    fmt::memory_buffer _buffer;
};

class Trace final : public engine::EngineSystem, public engine::AnalyticsSink {
public:
    // Opens (truncates) `path`; null, with why appended to `errors`, when it cannot be written.
    static std::unique_ptr<Trace> Open(const std::string& path, std::vector<std::string>* errors = nullptr);
    // Writes to `out`, which the caller keeps open for the recorder's life.
    explicit Trace(std::FILE* out);
    ~Trace() override;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // A level scene has been composed: follow it from the next frame's start.
    void SceneComposed() { _pending = true; }

    void BeginFrame() override;                                        // follows a new scene's Instances
    void AfterFrame() override;                                        // tool offers, flush
    void Write(const engine::AnalyticsEvent& event) noexcept override; // analytics lines

    std::uint64_t Lines() const { return _lines; }
    std::uint64_t WriteErrors() const { return _writeErrors; }

private:
    void Attach(); // drops the previous scene's subscriptions and subscribes to the live scene
    void OnLevelState(const Corvane::Core::LevelState* state);
    void OnTreeState(int index, Pelloria::FarmLand::TreeState state);
    void OnToolSwap(Pelloria::Controllers::ArmType armType);
    void OnCurrency();
    void OnUpgrade(UpgradeType upgradeType);
    void WatchOffers();

    // Starts a line with the frame, the time and the event name; Finish ends and writes it.
    void Begin(std::string_view event);
    void Finish();

    std::FILE* _out = nullptr;
    bool _ownsFile = false;
    TraceLine _line;
    std::vector<engine::ScopedConnection> _connections;
    engine::ObjectRef<Corvane::Core::LevelControllerBase> _following; // the scene's controller
    bool _pending = false;
    int _scenes = 0;
    int _lastBalance = 0;
    bool _offerShown = false;
    Pelloria::Controllers::ArmType _offeredTool = Pelloria::Controllers::ArmType::None;
    std::uint64_t _lines = 0;
    std::uint64_t _writeErrors = 0;
};

} // namespace harvest
