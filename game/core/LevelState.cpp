/*
 * Defines the level states as file-local objects and publishes each through a constant pointer,
 * which is what other code compares.
 */
#include "game/core/LevelState.h"

namespace Corvane::Core {
namespace {
const LevelState g_idle("Idle");
const LevelState g_started("Started");
const LevelState g_completed("Completed");
const LevelState g_failed("Failed");
} // namespace

// Taking an address is constant initialisation, so these pointers are valid before the objects'
// names are constructed.
const LevelState* const LevelStateCollectionBase::Idle = &g_idle;
const LevelState* const LevelStateCollectionBase::Started = &g_started;
const LevelState* const LevelStateCollectionBase::Completed = &g_completed;
const LevelState* const LevelStateCollectionBase::Failed = &g_failed;

} // namespace Corvane::Core

namespace Pelloria::Level {
namespace {
const LevelState g_cycleEnd("CycleEnd");
}
const LevelState* const LevelStateCollection::CycleEnd = &g_cycleEnd;
} // namespace Pelloria::Level
