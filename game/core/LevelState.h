#pragma once
// The named states of a level. States are shared objects compared by identity, never by name:
// `state == LevelStateCollection::CycleEnd`.
#include <string>

namespace Corvane::Core {

class LevelState {
public:
    explicit LevelState(std::string stateName) : _stateName(std::move(stateName)) {}
    LevelState(const LevelState&) = delete;
    LevelState& operator=(const LevelState&) = delete;

    const std::string& StateName() const { return _stateName; } // for reading and logs only

private:
    std::string _stateName;
};

// The framework's four states, made once and never replaced.
class LevelStateCollectionBase {
public:
    static const LevelState* const Idle;      // a cycle is prepared and waits for the player
    static const LevelState* const Started;   // the player is playing the cycle
    static const LevelState* const Completed; // the level is over
    static const LevelState* const Failed;    // defined for the framework; the game never enters it
};

} // namespace Corvane::Core

namespace Pelloria::Level {

using Corvane::Core::LevelState;

class LevelStateCollection : public Corvane::Core::LevelStateCollectionBase {
public:
    static const LevelState* const CycleEnd; // the cycle is over; report and shop follow
};

} // namespace Pelloria::Level
