/*
 * Makes each state object once, hidden in an unnamed namespace, and publishes its address. The
 * pointers are set by constant initialization, so they can be compared even before the objects'
 * name strings are constructed at start-up.
 */
#include "game/core/LevelState.h"

namespace Corvane::Core {
namespace {
const LevelState IDLE_STATE("Idle");
const LevelState STARTED_STATE("Started");
const LevelState COMPLETED_STATE("Completed");
const LevelState FAILED_STATE("Failed");
} // namespace

const LevelState* const LevelStateCollectionBase::Idle = &IDLE_STATE;
const LevelState* const LevelStateCollectionBase::Started = &STARTED_STATE;
const LevelState* const LevelStateCollectionBase::Completed = &COMPLETED_STATE;
const LevelState* const LevelStateCollectionBase::Failed = &FAILED_STATE;

} // namespace Corvane::Core

namespace Pelloria::Level {
namespace {
const LevelState CYCLE_END_STATE("CycleEnd");
}
const LevelState* const LevelStateCollection::CycleEnd = &CYCLE_END_STATE;
} // namespace Pelloria::Level
